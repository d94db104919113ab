#include <cstdint>
#include <optional>

#include "platform/Platform.h"

namespace platform {

namespace {

#if defined(__i386__)
// Before the Pentium, CPUID did not exist; a processor has it when bit 21 (ID) of EFLAGS can
// be flipped. Executing it on such a processor would raise an invalid-opcode fault.
bool HasCpuidInstructionWin32() {
    std::uint32_t before, after;
    __asm__ volatile(
        "pushfl\n\t"
        "pushfl\n\t"
        "popl %0\n\t"
        "movl %0, %1\n\t"
        "xorl $0x200000, %0\n\t"
        "pushl %0\n\t"
        "popfl\n\t"
        "pushfl\n\t"
        "popl %0\n\t"
        "popfl"
        : "=&r"(after), "=&r"(before)
        :
        : "cc");
    return ((after ^ before) & 0x200000) != 0;
}
#else
// Every x86-64 processor has the instruction.
bool HasCpuidInstructionWin32() { return true; }
#endif

}  // namespace

std::optional<CpuidRegisters> ProcessorIdRegisters(std::uint32_t leaf, std::uint32_t subleaf) {
    if (!HasCpuidInstructionWin32()) return std::nullopt;
    CpuidRegisters r;
    __asm__ volatile("cpuid"
                     : "=a"(r.eax), "=b"(r.ebx), "=c"(r.ecx), "=d"(r.edx)
                     : "a"(leaf), "c"(subleaf));
    return r;
}

}  // namespace platform
