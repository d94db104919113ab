#include <cstdint>
#include <optional>

#include "platform/Platform.h"

#if defined(__linux__) && (defined(__x86_64__) || defined(__i386__))
#include <asm/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

#if defined(__x86_64__) || defined(__i386__)

// Linux lets a thread make CPUID fault (ARCH_SET_CPUID 0); the instruction would then raise
// SIGSEGV. Asking first keeps the fault from ever happening. Kernels without the setting
// answer with an error, and there the instruction cannot be made to fault.
bool CpuidFaultsPosix() {
#if defined(__linux__) && defined(ARCH_GET_CPUID)
    return syscall(SYS_arch_prctl, ARCH_GET_CPUID, 0) == 0;
#else
    return false;
#endif
}

#if defined(__i386__)
// Before the Pentium, CPUID did not exist; a processor has it when bit 21 (ID) of EFLAGS
// can be flipped.
bool HasCpuidInstructionPosix() {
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
bool HasCpuidInstructionPosix() { return true; }
#endif

#endif

}  // namespace

std::optional<CpuidRegisters> ProcessorIdRegisters(std::uint32_t leaf, std::uint32_t subleaf) {
#if defined(__x86_64__) || defined(__i386__)
    if (!HasCpuidInstructionPosix() || CpuidFaultsPosix()) return std::nullopt;
    CpuidRegisters r;
    __asm__ volatile("cpuid"
                     : "=a"(r.eax), "=b"(r.ebx), "=c"(r.ecx), "=d"(r.edx)
                     : "a"(leaf), "c"(subleaf));
    return r;
#else
    (void)leaf;
    (void)subleaf;
    return std::nullopt;  // no processor identification instruction on this architecture
#endif
}

}  // namespace platform
