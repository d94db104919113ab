/*
 * Writes and reads the upper-case hexadecimal of register groups; ParseHexGroup accepts only what
 * HexGroup writes, exactly eight digits and no lower case.
 */
#include "authcode/HexText.h"

namespace authcode {

std::string HexText(std::uint32_t value, int minDigits) {
    // Filled from the last digit backwards; a 32-bit value has at most eight.
    char digits[8];
    int count = 0;
    // Zero writes no digit here, so HexText(0) gets its single '0' from the padding loop, and
    // minDigits 0 gives the empty string; padding stops at eight, the buffer's size.
    for (; value != 0; value >>= 4) digits[7 - count++] = HexDigit(value);
    while (count < minDigits && count < 8) digits[7 - count++] = '0';
    return std::string(digits + 8 - count, static_cast<std::size_t>(count));
}

bool IsUpperHexText(std::string_view text) {
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
    }
    return true;
}

std::optional<std::uint32_t> ParseHexGroup(std::string_view text) {
    if (text.size() != 8 || !IsUpperHexText(text)) return std::nullopt;
    std::uint32_t value = 0;
    for (char c : text) {
        value = value * 16 + static_cast<std::uint32_t>(c <= '9' ? c - '0' : c - 'A' + 10);
    }
    return value;
}

}  // namespace authcode
