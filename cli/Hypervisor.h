// Whether the processor runs under a hypervisor, and which one says it is there.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "authcode/ProcessorRegisters.h"

namespace cli {

// The leaf where hypervisors put their vendor signature.
inline constexpr std::uint32_t kHypervisorLeaf = 0x40000000;
inline constexpr std::size_t kHypervisorVendorLength = 12;

// Leaf 1 ECX bit 31 (authcode::kHypervisorBit): set by hypervisors for their guests.
bool HypervisorReported(const authcode::CpuidRegisters& leaf1);

// EBX, ECX, EDX of the hypervisor leaf as twelve characters ("KVMKVMKVM", "Microsoft Hv"),
// cut at the first zero byte; any other byte that is not printable ASCII becomes '?', so the
// text is safe to print. Nothing when no character is left.
std::optional<std::string> HypervisorVendorText(const authcode::CpuidRegisters& hypervisorLeaf);

// Asks the hypervisor leaf only when leaf 1 reports a hypervisor: elsewhere the leaf belongs
// to no one, and the processor answers with another leaf's values.
std::optional<std::string> ReadHypervisorVendor(authcode::RegisterReader read,
                                                const authcode::CpuidRegisters& leaf1);

}  // namespace cli
