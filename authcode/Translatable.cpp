/*
 * Fills a pattern's placeholders in one left-to-right pass, copying the text between them
 * unchanged.
 */
#include "authcode/Translatable.h"

namespace authcode {

std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> values) {
    std::string out;
    auto next = values.begin();
    const auto value = [&](std::size_t number) {
        // A number past the last value gives empty text: "%3$s" with two values inserts nothing.
        return number <= values.size() ? *(values.begin() + (number - 1)) : std::string_view();
    };
    for (std::size_t at = 0; at < pattern.size();) {
        const std::size_t mark = pattern.find('%', at);
        if (mark == std::string_view::npos) {
            out += pattern.substr(at);
            break;
        }
        out += pattern.substr(at, mark - at);
        const std::string_view rest = pattern.substr(mark);
        if (rest.starts_with("%s")) {
            // "%s" takes the next value regardless of any numbered placeholders before it, and
            // adds nothing once all values are used.
            if (next != values.end()) out += *next++;
            at = mark + 2;
        } else if (rest.size() >= 4 && rest[1] >= '1' && rest[1] <= '9' && rest[2] == '$' &&
                   rest[3] == 's') {
            out += value(static_cast<std::size_t>(rest[1] - '0'));
            at = mark + 4;
        } else {
            out += '%';
            at = mark + 1;
        }
    }
    return out;
}

}  // namespace authcode
