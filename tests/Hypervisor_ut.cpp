/*
 * Checks how the hypervisor vendor is read. The signature is the twelve bytes of EBX, ECX and EDX
 * in that order, ending at the first zero byte, with unprintable bytes replaced by '?'. No
 * zero-free text means no vendor. The hypervisor leaf is read only when leaf 1 reports a
 * hypervisor, and the global g_asked records which leaves each test's reader was asked for.
 */
#include "authcode/Hypervisor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace authcode {
namespace {

// The registers of the hypervisor leaf that hold the twelve bytes of signature.
CpuidRegisters LeafWithSignature(const char (&bytes)[13]) {
    // Only EBX, ECX and EDX are filled, the three registers the vendor text is taken from.
    CpuidRegisters r;
    std::memcpy(&r.ebx, bytes, 4);
    std::memcpy(&r.ecx, bytes + 4, 4);
    std::memcpy(&r.edx, bytes + 8, 4);
    return r;
}

// ESC, 0x7F and 0xFF each become '?', while the printable "[31m" between them is kept. A zero in
// the first byte leaves nothing, which gives no vendor.
TEST(HypervisorTest, VendorSignatureIsTwelveCharactersCutAtTheFirstZero) {
    const struct {
        const char* name;
        char bytes[13];
        std::optional<std::string> expected;
    } cases[] = {
        {"KVM pads with zeros", "KVMKVMKVM\0\0\0", "KVMKVMKVM"},
        {"Hyper-V", "Microsoft Hv", "Microsoft Hv"},
        {"VMware", "VMwareVMware", "VMwareVMware"},
        {"trailing blank kept", "bhyve bhyve ", "bhyve bhyve "},
        {"all zero: no signature", "\0\0\0\0\0\0\0\0\0\0\0\0", std::nullopt},
        {"unprintable bytes never reach a terminal",
         "AB\x1b[31m\x7f\xff"
         "CDE",
         "AB?[31m??CDE"},
        {"zero in the middle ends it", "Xen\0VMMXenVM", "Xen"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HypervisorVendorText(LeafWithSignature(c.bytes)), c.expected) << c.name;
    }
}

// Cleared before each case, so it holds only the leaves asked for by that case.
std::vector<std::uint32_t> g_asked;

std::optional<CpuidRegisters> KvmProcessor(std::uint32_t leaf, std::uint32_t) {
    g_asked.push_back(leaf);
    if (leaf == kHypervisorLeaf) return LeafWithSignature("KVMKVMKVM\0\0\0");
    return CpuidRegisters{};
}

std::optional<CpuidRegisters> FailingProcessor(std::uint32_t leaf, std::uint32_t) {
    g_asked.push_back(leaf);
    return std::nullopt;
}

// With bit 31 clear, the reader is never called. If the leaf cannot be read, a hypervisor is still
// reported but without a vendor.
TEST(HypervisorTest, TheHypervisorLeafIsAskedOnlyWhenLeafOneReportsAHypervisor) {
    // clang-format off
    const struct {
        const char* name;
        std::uint32_t leaf1Ecx;
        bool reported;
        RegisterReader read;
        std::optional<std::string> vendor;
        std::vector<std::uint32_t> asked;
    } cases[] = {
        {"bit 31 set", 0x80000000, true, KvmProcessor, "KVMKVMKVM", {kHypervisorLeaf}},
        {"bit 31 clear: the leaf belongs to no one", 0x7FFFFFFF, false, KvmProcessor, std::nullopt, {}},
        {"the leaf cannot be read", 0x80000000, true, FailingProcessor, std::nullopt, {kHypervisorLeaf}},
    };
    // clang-format on
    for (const auto& c : cases) {
        g_asked.clear();
        CpuidRegisters leaf1;
        leaf1.ecx = c.leaf1Ecx;
        EXPECT_EQ(HypervisorReported(leaf1), c.reported) << c.name;
        EXPECT_EQ(ReadHypervisorVendor(c.read, leaf1), c.vendor) << c.name;
        EXPECT_EQ(g_asked, c.asked) << c.name;
    }
}

}  // namespace
}  // namespace authcode
