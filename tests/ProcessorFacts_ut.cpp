/*
 * Table-driven checks of two pure helpers. IsAuthCodeText must accept the six-hyphen-six
 * upper-case hexadecimal form, the lone "-" and kFailedCode, and must reject each near miss
 * listed. DecodeSignature must split a leaf 1 EAX value into family, model, stepping and type, and
 * ProcessorTypeName must name each of the four two-bit type values.
 */
#include "authcode/ProcessorFacts.h"

#include <gtest/gtest.h>

#include "authcode/MachineAuthCode.h"

namespace authcode {
namespace {

TEST(ProcessorFactsTest, KnowsTheCodesForm) {
    struct Case {
        const char* text;
        bool isCode;
    };
    const Case cases[] = {
        {"0A1B2C-3D4E5F", true},
        {"-", true},
        {kFailedCode, true},
        {"0a1b2c-3D4E5F", false},
        {"0A1B2C3D4E5F", false},
        {"0A1B2C+3D4E5F", false},
        {"0A1B2C-3D4E5", false},
        {"0A1B2C-3D4E5F0", false},
        {"", false},
        {"--", false},
    };
    // Streaming the text after the check names the row that failed.
    for (const auto& c : cases) EXPECT_EQ(IsAuthCodeText(c.text), c.isCode) << c.text;
}

TEST(ProcessorFactsTest, DecodesTheSignature) {
    struct Case {
        std::uint32_t signature;
        unsigned family, model, stepping, type;
    };
    // Reading 0x000906EA: the stepping is the low digit A (10), and because the family is 6, model
    // E is joined above by extended model 9 to give 0x9E. In 0x00A20F10, base family F adds
    // extended family 0x0A to give 0x19, and model 1 with extended model 2 gives 0x21.
    const Case cases[] = {
        {0x000906EA, 6, 0x9E, 10, 0},    // family 6: the extended model counts
        {0x00000F29, 15, 2, 9, 0},       // family 15 without extended family
        {0x00A20F10, 0x19, 0x21, 0, 0},  // family 15: extended family and model count
        {0x00010533, 5, 3, 3, 0},        // another family: the extended model is ignored
        {0x00001632, 6, 3, 2, 1},        // type 1
        {0x00003000, 0, 0, 0, 3},
    };
    for (const auto& c : cases) {
        const ProcessorSignature s = DecodeSignature(c.signature);
        EXPECT_EQ(s.family, c.family) << std::hex << c.signature;
        EXPECT_EQ(s.model, c.model) << std::hex << c.signature;
        EXPECT_EQ(s.stepping, c.stepping) << std::hex << c.signature;
        EXPECT_EQ(s.type, c.type) << std::hex << c.signature;
    }
    // The type is a two-bit field, so these four names cover every value; 0x00003000 in the table
    // above decodes to type 3.
    EXPECT_STREQ(ProcessorTypeName(0), "original OEM processor");
    EXPECT_STREQ(ProcessorTypeName(1), "OverDrive processor");
    EXPECT_STREQ(ProcessorTypeName(2), "dual processor");
    EXPECT_STREQ(ProcessorTypeName(3), "reserved");
}

}  // namespace
}  // namespace authcode
