/*
 * Checks how the serial-number helpers read CPUID register values. SerialNumberFeature tests bit
 * 18 of leaf 1's EDX, and Leaf3IsZero is true only when leaf 3's EDX and ECX are both zero.
 * Leaf3Meaning picks its text from the zero check, the feature bit and the highest leaf, which may
 * be unknown.
 */
#include "authcode/SerialNumber.h"

#include <gtest/gtest.h>

namespace authcode {
namespace {

TEST(SerialNumberTest, TheFeatureIsBit18OfLeaf1Edx) {
    EXPECT_TRUE(SerialNumberFeature(1u << 18));
    // The complement sets every bit except 18, so the result can depend on bit 18 alone.
    EXPECT_FALSE(SerialNumberFeature(~(1u << 18)));
}

TEST(SerialNumberTest, Leaf3MeansASerialNumberOnlyWhereTheProcessorReportsOne) {
    // Both constants start from one EDX value and differ only in bit 18, so each case turns on the
    // feature bit alone.
    constexpr std::uint32_t kWithFeature = 0xBFEBFBFF | (1u << 18);
    constexpr std::uint32_t kWithoutFeature = 0xBFEBFBFF & ~(1u << 18);
    // clang-format off
    const struct {
        const char* name;
        std::uint32_t leaf1Edx, leaf3Edx, leaf3Ecx;
        // Empty when leaf 0's answer is unknown; the last two cases show that a missing feature
        // gives the same meaning either way.
        std::optional<std::uint32_t> highestLeaf;
        bool zero;
        const char* meaning;
    } cases[] = {
        {"zero, whatever else", kWithFeature, 0, 0, 1, true, "zero: no serial number, the usual case"},
        {"the feature reported", kWithFeature, 0xABCD, 0x1F, 3, false,
         "looks like a processor serial number (the processor reports the feature)"},
        {"beyond the highest leaf", kWithoutFeature, 0xABCD, 0, 2, false,
         "not a serial number: leaf 3 lies beyond the highest leaf, so the processor repeats "
         "another leaf's values"},
        {"no feature", kWithoutFeature, 0, 0x1F, 0x16, false,
         "not a serial number: the processor does not report the serial-number feature"},
        {"no feature, leaf 0 unknown", kWithoutFeature, 0, 0x1F, std::nullopt, false,
         "not a serial number: the processor does not report the serial-number feature"},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Only these three registers are filled in, and no case depends on any other field.
        SerialRegisters registers;
        registers.leaf1.edx = c.leaf1Edx;
        registers.leaf3.edx = c.leaf3Edx;
        registers.leaf3.ecx = c.leaf3Ecx;
        EXPECT_EQ(Leaf3IsZero(registers), c.zero) << c.name;
        // The meanings are compared as whole strings, so any change of wording fails this test.
        EXPECT_STREQ(Leaf3Meaning(registers, c.highestLeaf), c.meaning) << c.name;
    }
}

}  // namespace
}  // namespace authcode
