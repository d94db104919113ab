// The hexadecimal digits every register group and digest is written in: upper case, and a
// group always eight of them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace authcode {

// The upper-case digit of the low four bits of value.
inline char HexDigit(std::uint32_t value) { return "0123456789ABCDEF"[value & 0xF]; }

// Upper-case hexadecimal digits of value, at least minDigits of them (leading zeros to fill).
std::string HexText(std::uint32_t value, int minDigits = 1);

// A register group as written everywhere: eight digits with leading zeros.
inline std::string HexGroup(std::uint32_t value) { return HexText(value, 8); }

// Whether every character is 0-9 or A-F (true for the empty text).
bool IsUpperHexText(std::string_view text);

// The value of exactly eight upper-case hexadecimal digits; nothing for any other text.
std::optional<std::uint32_t> ParseHexGroup(std::string_view text);

}  // namespace authcode
