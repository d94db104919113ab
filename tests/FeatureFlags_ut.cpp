/*
 * Checks the names of the 32 feature-flag bits, using names where the bit has one and "bit N" for
 * reserved bits. It also checks the list of names for the set bits and the list of bits that are
 * set in a new value but not in an old one.
 */
#include "authcode/FeatureFlags.h"

#include <gtest/gtest.h>

namespace authcode {
namespace {

// Bits 10, 20 and 30 have no name and are labelled by number only; bit 32 lies outside the
// register and has no name at all.
TEST(FeatureFlagsTest, LabelsNameEachBitAndTheReservedOnesByNumber) {
    const struct {
        unsigned bit;
        const char* label;
    } cases[] = {
        {0, "FPU (bit 0)"},     {9, "APIC (bit 9)"},     {10, "bit 10"},
        {11, "SEP (bit 11)"},   {17, "PSE-36 (bit 17)"}, {18, "PSN (bit 18)"},
        {19, "CLFSH (bit 19)"}, {20, "bit 20"},          {21, "DS (bit 21)"},
        {26, "SSE2 (bit 26)"},  {29, "TM (bit 29)"},     {30, "bit 30"},
        {31, "PBE (bit 31)"},
    };
    for (const auto& c : cases) EXPECT_EQ(FeatureFlagLabel(c.bit), c.label) << c.bit;
    EXPECT_EQ(FeatureFlagName(32), nullptr);
}

TEST(FeatureFlagsTest, NamesOfTheSetFlagsLowestFirst) {
    using Names = std::vector<std::string>;
    EXPECT_EQ(FeatureFlagNames(0), Names{});
    EXPECT_EQ(FeatureFlagNames(0x80000001), (Names{"FPU", "PBE"}));
    // Only the three reserved bits are set, so every entry is a "bit N" label.
    EXPECT_EQ(FeatureFlagNames(0x40100400), (Names{"bit 10", "bit 20", "bit 30"}));
    // Every bit set: 29 names and the three reserved bits, one entry per bit.
    const Names all = FeatureFlagNames(0xFFFFFFFF);
    ASSERT_EQ(all.size(), 32u);
    // With every bit set, an entry's index equals its bit number.
    EXPECT_EQ(all[17], "PSE-36");
    EXPECT_EQ(all[25], "SSE");
}

// Only bits newly set count, listed in ascending order: from 0x0000000F to 0x80000010 gives 4 and
// 31, while the cleared bits 0 to 3 are ignored.
TEST(FeatureFlagsTest, BitsTurnedOnAreThoseSetOnlyInTheSecondValue) {
    using Bits = std::vector<unsigned>;
    // clang-format off
    const struct {
        std::uint32_t from, to;
        Bits on;
    } cases[] = {
        {0xBFEBFBFF, 0xBFEBFBFF, {}},
        {0, 0xFFFFFFFF, [] { Bits all; for (unsigned b = 0; b < 32; ++b) all.push_back(b); return all; }()},
        {0xBFEBFBF7, 0xBFEBFBFF, {3}},
        {0x0000000F, 0x80000010, {4, 31}},
        {0xFFFFFFFF, 0, {}},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(BitsTurnedOn(c.from, c.to), c.on) << std::hex << c.from << " " << c.to;
}

}  // namespace
}  // namespace authcode
