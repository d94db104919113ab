#include <cstdint>
#include <optional>

#include "platform/Platform.h"

#if defined(__x86_64__) || defined(__i386__)
#include "platform/CpuidX86.h"
#endif
#if defined(__linux__) && (defined(__x86_64__) || defined(__i386__))
#include <asm/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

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

}  // namespace

std::optional<authcode::CpuidRegisters> ProcessorIdRegisters(std::uint32_t leaf,
                                                             std::uint32_t subleaf) {
#if defined(__x86_64__) || defined(__i386__)
    if (!HasCpuidInstruction() || CpuidFaultsPosix()) return std::nullopt;
    return ExecuteCpuid(leaf, subleaf);
#else
    (void)leaf;
    (void)subleaf;
    (void)CpuidFaultsPosix;
    return std::nullopt;  // no processor identification instruction on this architecture
#endif
}

}  // namespace platform
