/*
 * Fill replaces each "%s" with the next value in turn; a mark with no value left becomes empty,
 * and extra values are dropped. For example, Fill("%s of %s", {"3"}) gives "3 of ".
 */
#include "cli/Messages.h"

namespace cli {

std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> values) {
    std::string out;
    auto next = values.begin();
    for (std::size_t at = 0; at < pattern.size();) {
        const std::size_t mark = pattern.find("%s", at);
        out += pattern.substr(at, mark == std::string_view::npos ? mark : mark - at);
        if (mark == std::string_view::npos) break;
        if (next != values.end()) out += *next++;
        at = mark + 2;
    }
    return out;
}

}  // namespace cli
