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

std::string JsonString(std::string_view text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[7];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string JsonStringOrNull(const std::optional<std::string>& text) {
    return text ? JsonString(*text) : "null";
}

std::string JsonStringArray(const std::vector<std::string>& texts) {
    std::string out = "[";
    for (const auto& text : texts) {
        if (out.size() > 1) out += ',';
        out += JsonString(text);
    }
    return out + "]";
}

const char* JsonBool(bool value) { return value ? "true" : "false"; }

const char* JsonBoolOrNull(std::optional<bool> value) { return value ? JsonBool(*value) : "null"; }

}  // namespace cli
