#include <cstdint>
#include <optional>

#include "platform/Platform.h"

#if defined(__x86_64__) || defined(__i386__)
#include "platform/CpuidX86.h"
#endif
#if defined(__linux__) && (defined(__x86_64__) || defined(__i386__))
#include <asm/prctl.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

#if defined(__linux__) && defined(ARCH_GET_CPUID)
// Linux lets a thread make CPUID fault (ARCH_SET_CPUID 0); the instruction would then raise
// SIGSEGV. Asking first keeps the fault from ever happening. Kernels without the setting
// answer with an error, and there the instruction cannot be made to fault.
//
// The setting belongs to the thread: a new thread starts with its creator's, exec clears it,
// and only the thread itself can change it. So each thread asks once, before its first
// reading, and keeps the answer; asking costs a system call, as much as the rest of a reading
// on a virtual machine. A forked child asks again: a child is where a process sets itself up
// apart (a sandbox, a test) before it does anything else.
enum class CpuidAnswer : unsigned char { NotAsked, Runs, Faults };
thread_local CpuidAnswer t_cpuidAnswer = CpuidAnswer::NotAsked;

void ForgetCpuidAnswerPosix() { t_cpuidAnswer = CpuidAnswer::NotAsked; }

bool CpuidFaultsPosix() {
    if (t_cpuidAnswer == CpuidAnswer::NotAsked) {
        // Registered by the first thread that asks; the fork's child is that thread's copy.
        static const bool forgetsOnFork =
            pthread_atfork(nullptr, nullptr, ForgetCpuidAnswerPosix) == 0;
        // Without the registration, a child would run on its parent's answer: ask every time.
        const bool faults = syscall(SYS_arch_prctl, ARCH_GET_CPUID, 0) == 0;
        if (!forgetsOnFork) return faults;
        t_cpuidAnswer = faults ? CpuidAnswer::Faults : CpuidAnswer::Runs;
    }
    return t_cpuidAnswer == CpuidAnswer::Faults;
}
#else
bool CpuidFaultsPosix() { return false; }
#endif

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
