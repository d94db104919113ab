// The feature flags of leaf 1 EDX by name, as the processor manuals name them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace authcode {

// The flag's name, or nullptr for the reserved bits 10, 20 and 30.
const char* FeatureFlagName(unsigned bit);

// The flag's name, or "bit 10" for a reserved one.
std::string FeatureFlagNameOrBit(unsigned bit);

// "SSE2 (bit 26)" for a named flag, "bit 10" for a reserved one.
std::string FeatureFlagLabel(unsigned bit);

// The names of the set flags, lowest bit first; a reserved bit that is set as "bit N".
std::vector<std::string> FeatureFlagNames(std::uint32_t edx);

// The bits set in `to` that are clear in `from`, lowest first.
std::vector<unsigned> BitsTurnedOn(std::uint32_t from, std::uint32_t to);

}  // namespace authcode
