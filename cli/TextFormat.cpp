#include "cli/TextFormat.h"

#include <cstdio>

namespace cli {

std::string Hex8(std::uint32_t value) {
    char buffer[9];
    std::snprintf(buffer, sizeof buffer, "%08X", static_cast<unsigned>(value));
    return buffer;
}

std::string WrappedList(std::string_view lead, const std::vector<std::string>& items,
                        std::string_view separator) {
    // A line broken after a separator keeps the separator's mark and drops its blank.
    const std::string_view mark = separator.substr(0, separator.find_last_not_of(' ') + 1);
    std::string out(lead), line;
    for (const auto& item : items) {
        if (!line.empty() && lead.size() + line.size() + separator.size() + item.size() > 80) {
            out += line;
            out += mark;
            out += "\n" + std::string(lead.size(), ' ');
            line.clear();
        } else if (!line.empty()) {
            line += separator;
        }
        line += item;
    }
    return out + (items.empty() ? "(none)" : line) + "\n";
}

}  // namespace cli
