// The processor serial number: the feature bit that announces it, and what leaf 3, where the
// code takes two of its groups from, holds on a given processor.
#pragma once

#include <cstdint>
#include <optional>

#include "authcode/ProcessorSerialText.h"

namespace authcode {

// Leaf 1 EDX bit 18: the processor has a serial number and reports it in leaf 3.
inline constexpr unsigned kSerialNumberBit = 18;

inline bool SerialNumberFeature(std::uint32_t featureFlags) {
    return (featureFlags >> kSerialNumberBit) & 1;
}

// Whether leaf 3 EDX and ECX are both zero, as on nearly every processor.
bool Leaf3IsZero(const SerialRegisters& registers);

// What leaf 3's values are, in English for translation where it is shown; highestLeaf is
// leaf 0's EAX where the processor could be asked for it.
const char* Leaf3Meaning(const SerialRegisters& registers,
                         std::optional<std::uint32_t> highestLeaf);

}  // namespace authcode
