#include <asm/prctl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

#include "authcode/MachineAuthCode.h"
#include "platform/Platform.h"

namespace {

TEST(CpuidPosixTest, ReadsLeavesOneAndThreeOnThisMachine) {
    const auto leaf1 = platform::ProcessorIdRegisters(1, 0);
    ASSERT_TRUE(leaf1);
    EXPECT_NE(leaf1->eax, 0u) << "every processor reports a signature";
    EXPECT_TRUE(platform::ProcessorIdRegisters(3, 0));
    // The same registers on every call: the text may not depend on which core answered.
    for (int i = 0; i < 50; ++i) {
        const auto again = platform::ProcessorIdRegisters(1, 0);
        ASSERT_EQ(again->eax, leaf1->eax);
        ASSERT_EQ(again->edx, leaf1->edx);
    }
}

// Makes CPUID fault for the calling thread; the kernel's refusal (a processor or hypervisor
// without CPUID faulting) as a text.
std::string MakeCpuidFault() {
    if (syscall(SYS_arch_prctl, ARCH_SET_CPUID, 0) == 0) return {};
    return std::string("refused:the kernel refuses ARCH_SET_CPUID: ") + std::strerror(errno);
}

// Has the kernel answer the calling thread's ARCH_GET_CPUID with 0, "CPUID faults", without
// making it fault: a seccomp filter whose error number 0 is returned as the call's result.
// Where the processor cannot make CPUID fault, this still shows whether the code asked.
std::string AnswerThatCpuidFaults() {
    const sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_arch_prctl, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, ARCH_GET_CPUID, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program{static_cast<unsigned short>(std::size(filter)),
                             const_cast<sock_filter*>(filter)};
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0) {
        return std::string("no seccomp filter:") + std::strerror(errno);
    }
    // An emulator that answers the call itself (valgrind) never lets the filter see it.
    if (syscall(SYS_arch_prctl, ARCH_GET_CPUID, 0) != 0) {
        return "refused:the filter does not reach ARCH_GET_CPUID here (an emulator answers it)";
    }
    return {};
}

// "<1 when leaf 1 could not be read>:<the code>", as this thread reads them.
std::string ReadingAndCode() {
    const bool failed = !platform::ProcessorIdRegisters(1, 0);
    return std::to_string(failed) + ":" +
           authcode::MachineAuthCode(platform::ProcessorIdRegisters, platform::HashBytes);
}

// Runs scenario in a forked child, so that what it changes dies with it, and returns what it
// wrote; the child must end by itself with status 0.
std::string InChild(const std::function<std::string()>& scenario) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return "no pipe";
    const pid_t child = fork();
    if (child < 0) return "no fork";
    if (child == 0) {
        close(pipeFds[0]);
        const std::string result = scenario();
        ssize_t ignored = write(pipeFds[1], result.data(), result.size());
        (void)ignored;
        _exit(0);
    }
    close(pipeFds[1]);
    std::string answer;
    char buffer[256];
    ssize_t got;
    while ((got = read(pipeFds[0], buffer, sizeof buffer)) > 0) answer.append(buffer, got);
    close(pipeFds[0]);
    int status = 0;
    if (waitpid(child, &status, 0) != child) return "not reaped";
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return "the child died (status " + std::to_string(status) + ")";
    }
    return answer;
}

using MakeFault = std::string (*)();  // empty, or why the thread's answer could not be changed

// A child forked after its parent read: it changes its answer before its first reading.
std::string ChildScenario(MakeFault makeFault) {
    const std::string refused = makeFault();
    return refused.empty() ? ReadingAndCode() : refused;
}

// A new thread changes its answer after the main thread read; then the main thread reads again.
std::string ThreadScenario(MakeFault makeFault) {
    (void)ReadingAndCode();
    std::string inThread;
    std::thread([&] {
        const std::string refused = makeFault();
        inThread = refused.empty() ? ReadingAndCode() : refused;
    }).join();
    if (inThread.rfind("refused:", 0) == 0) return inThread;
    return inThread + "|" + ReadingAndCode();
}

// Where CPUID faults, the code must be the one of the suffix alone and the program goes on,
// also where the thread or its parent process had read the processor before. The answer to
// "may CPUID run" is kept per thread, so each row checks that none is taken for another.
TEST(CpuidPosixTest, FaultingInstructionGivesTheSuffixCodeAndTheProgramGoesOn) {
    const std::string normal = ReadingAndCode();       // the parent of every child has read
    const std::string suffixOnly = "1:43B579-783834";  // MD5("826194") cut to the code
    ASSERT_NE(normal, suffixOnly);
    const struct {
        const char* how;
        MakeFault makeFault;
        std::string (*scenario)(MakeFault);
        std::string expected;
    } cases[] = {
        {"the kernel only says CPUID faults, in a child", AnswerThatCpuidFaults, ChildScenario,
         suffixOnly},
        {"the kernel only says CPUID faults, in a new thread", AnswerThatCpuidFaults,
         ThreadScenario, suffixOnly + "|" + normal},
        {"CPUID made to fault, in a child", MakeCpuidFault, ChildScenario, suffixOnly},
        {"CPUID made to fault, in a new thread", MakeCpuidFault, ThreadScenario,
         suffixOnly + "|" + normal},
    };
    std::string notRun;
    for (const auto& c : cases) {
        const std::string answer = InChild([&] { return c.scenario(c.makeFault); });
        if (answer.rfind("refused:", 0) == 0) {
            notRun += std::string("\n  ") + c.how + ": " + answer.substr(8);
            continue;
        }
        EXPECT_EQ(answer, c.expected) << c.how;
    }
    // CPUID faulting needs the processor's (or hypervisor's) support; most virtual machines
    // lack it, and the kernel then refuses with ENODEV.
    if (!notRun.empty()) GTEST_SKIP() << "rows that could not run here:" << notRun;
}

}  // namespace
