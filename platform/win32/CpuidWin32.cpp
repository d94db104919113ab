/*
 * Reads the processor's identification registers for a leaf and subleaf, or gives nothing where
 * the processor lacks the CPUID instruction.
 */
#include <cstdint>
#include <optional>

#include "platform/CpuidX86.h"
#include "platform/Platform.h"

namespace platform {

std::optional<authcode::CpuidRegisters> ProcessorIdRegisters(std::uint32_t leaf,
                                                             std::uint32_t subleaf) {
    if (!HasCpuidInstruction()) return std::nullopt;
    return ExecuteCpuid(leaf, subleaf);
}

}  // namespace platform
