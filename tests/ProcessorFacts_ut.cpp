#include "authcode/ProcessorFacts.h"

#include <gtest/gtest.h>

#include "authcode/MachineAuthCode.h"

namespace authcode {
namespace {

TEST(ProcessorFactsTest, HexTextFillsToTheLeastDigits) {
    struct Case {
        std::uint32_t value;
        int minDigits;
        const char* expected;
    };
    const Case cases[] = {
        {0, 1, "0"},           {0xF, 1, "F"},         {0x9E, 1, "9E"},
        {0xA, 2, "0A"},        {0xFF, 2, "FF"},       {0xABC, 2, "ABC"},
        {0, 8, "00000000"},    {0x906EA, 8, "000906EA"},
        {0xFFFFFFFF, 1, "FFFFFFFF"}, {0x80000000, 8, "80000000"},
    };
    for (const auto& c : cases) EXPECT_EQ(HexText(c.value, c.minDigits), c.expected) << c.expected;
    EXPECT_EQ(HexGroup(0x1F), "0000001F");
}

TEST(ProcessorFactsTest, ParsesExactlyEightUpperCaseDigits) {
    struct Case {
        const char* text;
        std::optional<std::uint32_t> value;
    };
    const Case cases[] = {
        {"BFEBFBFF", 0xBFEBFBFF}, {"00000000", 0},        {"FFFFFFFF", 0xFFFFFFFF},
        {"bfebfbff", std::nullopt}, {"BFEBFBF", std::nullopt}, {"BFEBFBFF0", std::nullopt},
        {"", std::nullopt},         {"0000000G", std::nullopt}, {" 0000001", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseHexGroup(c.text), c.value) << c.text;
}

TEST(ProcessorFactsTest, KnowsTheCodesForm) {
    struct Case {
        const char* text;
        bool isCode;
    };
    const Case cases[] = {
        {"0A1B2C-3D4E5F", true}, {"-", true},           {kFailedCode, true},
        {"0a1b2c-3D4E5F", false}, {"0A1B2C3D4E5F", false}, {"0A1B2C+3D4E5F", false},
        {"0A1B2C-3D4E5", false},  {"0A1B2C-3D4E5F0", false}, {"", false}, {"--", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsAuthCodeText(c.text), c.isCode) << c.text;
}

TEST(ProcessorFactsTest, DecodesTheSignature) {
    struct Case {
        std::uint32_t signature;
        unsigned family, model, stepping, type;
    };
    const Case cases[] = {
        {0x000906EA, 6, 0x9E, 10, 0},   // family 6: the extended model counts
        {0x00000F29, 15, 2, 9, 0},      // family 15 without extended family
        {0x00A20F10, 0x19, 0x21, 0, 0}, // family 15: extended family and model count
        {0x00010533, 5, 3, 3, 0},       // another family: the extended model is ignored
        {0x00001632, 6, 3, 2, 1},       // type 1
        {0x00003000, 0, 0, 0, 3},
    };
    for (const auto& c : cases) {
        const ProcessorSignature s = DecodeSignature(c.signature);
        EXPECT_EQ(s.family, c.family) << std::hex << c.signature;
        EXPECT_EQ(s.model, c.model) << std::hex << c.signature;
        EXPECT_EQ(s.stepping, c.stepping) << std::hex << c.signature;
        EXPECT_EQ(s.type, c.type) << std::hex << c.signature;
    }
    EXPECT_STREQ(ProcessorTypeName(0), "original OEM processor");
    EXPECT_STREQ(ProcessorTypeName(1), "OverDrive processor");
    EXPECT_STREQ(ProcessorTypeName(2), "dual processor");
    EXPECT_STREQ(ProcessorTypeName(3), "reserved");
}

TEST(ProcessorFactsTest, ReadsTheTwoFeatureBits) {
    EXPECT_TRUE(SerialNumberFeature(1u << 18));
    EXPECT_FALSE(SerialNumberFeature(~(1u << 18)));
    EXPECT_TRUE(HypervisorBit(0x80000000));
    EXPECT_FALSE(HypervisorBit(0x7FFFFFFF));
}

}  // namespace
}  // namespace authcode
