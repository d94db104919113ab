/*
 * Checks the upper-case hex rendering and parsing. HexText pads with zeros to at least the given
 * number of digits and never cuts a longer value. HexGroup gives eight digits, HexDigit renders
 * the low four bits, and ParseHexGroup accepts only exactly eight upper-case digits.
 */
#include "authcode/HexText.h"

#include <gtest/gtest.h>

namespace authcode {
namespace {

// minDigits is a minimum: 0xABC asked for two digits still gives all three.
TEST(HexTextTest, FillsToTheLeastDigits) {
    struct Case {
        std::uint32_t value;
        int minDigits;
        const char* expected;
    };
    const Case cases[] = {
        {0, 1, "0"},
        {0xF, 1, "F"},
        {0x9E, 1, "9E"},
        {0xA, 2, "0A"},
        {0xFF, 2, "FF"},
        {0xABC, 2, "ABC"},
        {0, 8, "00000000"},
        {0x906EA, 8, "000906EA"},
        {0xFFFFFFFF, 1, "FFFFFFFF"},
        {0x80000000, 8, "80000000"},
    };
    for (const auto& c : cases) EXPECT_EQ(HexText(c.value, c.minDigits), c.expected) << c.expected;
    EXPECT_EQ(HexGroup(0x1F), "0000001F");
}

// Bits above the lowest four are ignored, so 0x1F gives 'F' and 0xFFFFFFF0 gives '0'.
TEST(HexTextTest, DigitOfTheLowFourBits) {
    const struct {
        std::uint32_t value;
        char expected;
    } cases[] = {{0x0, '0'}, {0x9, '9'}, {0xA, 'A'}, {0xF, 'F'}, {0x1F, 'F'}, {0xFFFFFFF0, '0'}};
    for (const auto& c : cases) EXPECT_EQ(HexDigit(c.value), c.expected) << c.value;
}

// Lower case, seven or nine digits, the empty text, a non-hex letter and a leading blank are all
// refused rather than partly read.
TEST(HexTextTest, ParsesExactlyEightUpperCaseDigits) {
    struct Case {
        const char* text;
        std::optional<std::uint32_t> value;
    };
    const Case cases[] = {
        {"BFEBFBFF", 0xBFEBFBFF},   {"00000000", 0},
        {"FFFFFFFF", 0xFFFFFFFF},   {"bfebfbff", std::nullopt},
        {"BFEBFBF", std::nullopt},  {"BFEBFBFF0", std::nullopt},
        {"", std::nullopt},         {"0000000G", std::nullopt},
        {" 0000001", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseHexGroup(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace authcode
