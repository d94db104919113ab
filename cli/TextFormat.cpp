#include "cli/TextFormat.h"

#include "cli/Messages.h"

namespace cli {

std::size_t DisplayWidth(std::string_view text) {
    std::size_t width = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        std::uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k) {
            code = code << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        const bool wide = (code >= 0x1100 && code <= 0x115F) || (code >= 0x2E80 && code <= 0xA4CF) ||
                          (code >= 0xAC00 && code <= 0xD7A3) || (code >= 0xF900 && code <= 0xFAFF) ||
                          (code >= 0xFE30 && code <= 0xFE4F) || (code >= 0xFF00 && code <= 0xFF60) ||
                          (code >= 0xFFE0 && code <= 0xFFE6) || code >= 0x1F300;
        width += wide ? 2 : 1;
        i += length;
    }
    return width;
}

std::string WrappedList(std::string_view lead, const std::vector<std::string>& items,
                        std::string_view separator) {
    // A line broken after a separator keeps the separator's mark and drops its blank.
    const std::string_view mark = separator.substr(0, separator.find_last_not_of(' ') + 1);
    std::string out(lead), line;
    for (const auto& item : items) {
        if (!line.empty() && DisplayWidth(lead) + DisplayWidth(line) + separator.size() + DisplayWidth(item) > 80) {
            out += line;
            out += mark;
            out += "\n" + std::string(DisplayWidth(lead), ' ');
            line.clear();
        } else if (!line.empty()) {
            line += separator;
        }
        line += item;
    }
    return out + (items.empty() ? Tr("(none)") : line) + "\n";
}

}  // namespace cli
