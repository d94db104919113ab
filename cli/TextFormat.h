// How the tool writes values: register groups in hexadecimal, and JSON's strings and literals.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// Eight upper-case hexadecimal digits with leading zeros.
std::string Hex8(std::uint32_t value);

// The items after the lead, as many to a line as fit in 80 columns; further lines indented
// like the first. "(none)" for no items.
std::string WrappedList(std::string_view lead, const std::vector<std::string>& items,
                        std::string_view separator = " ");

// A JSON string with quotes, backslashes and control characters escaped; other bytes as they are.
std::string JsonString(std::string_view text);
std::string JsonStringOrNull(const std::optional<std::string>& text);
std::string JsonStringArray(const std::vector<std::string>& texts);
const char* JsonBool(bool value);
const char* JsonBoolOrNull(std::optional<bool> value);

}  // namespace cli
