/*
 * Reads the hypervisor's vendor signature only when leaf 1 reports a hypervisor, and turns the
 * signature's three registers into printable text.
 */
#include "authcode/Hypervisor.h"

namespace authcode {

bool HypervisorReported(const CpuidRegisters& leaf1) { return (leaf1.ecx >> kHypervisorBit) & 1; }

std::optional<std::string> HypervisorVendorText(const CpuidRegisters& hypervisorLeaf) {
    std::string vendor;
    for (std::uint32_t part : {hypervisorLeaf.ebx, hypervisorLeaf.ecx, hypervisorLeaf.edx}) {
        for (int byte = 0; byte < 4; ++byte) {  // the first character is the lowest byte
            const auto c = static_cast<unsigned char>(part >> (8 * byte));
            // A zero byte ends the signature in any register; a zero first byte gives nothing
            // rather than an empty string, while twelve bytes without a zero fall through to the
            // return below.
            if (c == 0) return vendor.empty() ? std::nullopt : std::optional(vendor);
            vendor.push_back(c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?');
        }
    }
    return vendor;
}

std::optional<std::string> ReadHypervisorVendor(RegisterReader read, const CpuidRegisters& leaf1) {
    if (!HypervisorReported(leaf1)) return std::nullopt;
    const auto leaf = read(kHypervisorLeaf, 0);
    if (!leaf) return std::nullopt;
    return HypervisorVendorText(*leaf);
}

}  // namespace authcode
