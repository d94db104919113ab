// The feature flags as people read them, in the messages' language; reports keep the names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cli {

// "SSE2 (bit 26)" for a named flag, "bit 10" for a reserved one.
std::string FeatureFlagLabelText(unsigned bit);

// The set flags of leaf 1 EDX, lowest bit first: their names, and "bit N" for a reserved one.
std::vector<std::string> SetFeatureFlagTexts(std::uint32_t edx);

}  // namespace cli
