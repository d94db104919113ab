/*
 * Names the bits of leaf 1 EDX through one 32-entry table whose null entries, bits 10, 20 and 30,
 * the functions turn into a "bit N" label instead. FeatureFlagNames and BitsTurnedOn scan bits
 * from lowest to highest, so their results come out in ascending bit order.
 */
#include "authcode/FeatureFlags.h"

namespace authcode {

namespace {

constexpr const char* kFlagNames[32] = {
    "FPU",  "VME",  "DE",   "PSE", "TSC",  "MSR", "PAE",    "MCE", "CX8",   "APIC",  nullptr,
    "SEP",  "MTRR", "PGE",  "MCA", "CMOV", "PAT", "PSE-36", "PSN", "CLFSH", nullptr, "DS",
    "ACPI", "MMX",  "FXSR", "SSE", "SSE2", "SS",  "HTT",    "TM",  nullptr, "PBE",
};

std::string ReservedLabel(unsigned bit) { return "bit " + std::to_string(bit); }

}  // namespace

// The bounds check keeps a bit of 32 or more from indexing past the table; such a bit gets nullptr
// like a reserved one, so the labels call it "bit 40", for example.
const char* FeatureFlagName(unsigned bit) { return bit < 32 ? kFlagNames[bit] : nullptr; }

std::string FeatureFlagNameOrBit(unsigned bit) {
    const char* name = FeatureFlagName(bit);
    return name ? std::string(name) : ReservedLabel(bit);
}

std::string FeatureFlagLabel(unsigned bit) {
    const char* name = FeatureFlagName(bit);
    if (!name) return ReservedLabel(bit);
    return std::string(name) + " (" + ReservedLabel(bit) + ")";
}

std::vector<std::string> FeatureFlagNames(std::uint32_t edx) {
    std::vector<std::string> names;
    for (unsigned bit = 0; bit < 32; ++bit) {
        if ((edx >> bit) & 1) names.push_back(FeatureFlagNameOrBit(bit));
    }
    return names;
}

std::vector<unsigned> BitsTurnedOn(std::uint32_t from, std::uint32_t to) {
    std::vector<unsigned> bits;
    // to & ~from keeps only bits that went from 0 to 1: from 0x5 and to 0x6 give 0x2, so the
    // result is {1}, and cleared bits are ignored.
    const std::uint32_t on = to & ~from;
    for (unsigned bit = 0; bit < 32; ++bit) {
        if ((on >> bit) & 1) bits.push_back(bit);
    }
    return bits;
}

}  // namespace authcode
