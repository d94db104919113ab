// Whether the processor runs under a hypervisor, and which one says it is there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "authcode/ProcessorRegisters.h"

namespace authcode {

// Leaf 1 ECX bit 31: set by hypervisors for their guests.
inline constexpr unsigned kHypervisorBit = 31;

// The leaf where hypervisors put their vendor signature.
inline constexpr std::uint32_t kHypervisorLeaf = 0x40000000;
inline constexpr std::size_t kHypervisorVendorLength = 12;

// Whether leaf 1 has the hypervisor bit set.
bool HypervisorReported(const CpuidRegisters& leaf1);

// EBX, ECX, EDX of the hypervisor leaf as twelve characters ("KVMKVMKVM", "Microsoft Hv"),
// cut at the first zero byte; any other byte that is not printable ASCII becomes '?', so the
// text is safe to print. Nothing when no character is left.
std::optional<std::string> HypervisorVendorText(const CpuidRegisters& hypervisorLeaf);

// Asks the hypervisor leaf only when leaf 1 reports a hypervisor: elsewhere the leaf belongs
// to no one, and the processor answers with another leaf's values.
std::optional<std::string> ReadHypervisorVendor(RegisterReader read, const CpuidRegisters& leaf1);

}  // namespace authcode
