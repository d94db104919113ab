#include <asm/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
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
    return std::string("refused:") + std::strerror(errno);
}

// "<1 when leaf 1 could not be read>:<the code>", as this thread reads them.
std::string ReadingAndCode() {
    const bool failed = !platform::ProcessorIdRegisters(1, 0);
    return std::to_string(failed) + ":" +
           authcode::MachineAuthCode(platform::ProcessorIdRegisters, platform::HashBytes);
}

// Runs scenario in a forked child, so that what it changes dies with it, and returns what it
// wrote; the child must end by itself with status 0.
std::string InChild(std::string (*scenario)()) {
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

// Where CPUID faults, the code must be the one of the suffix alone and the program goes on,
// also where the thread or its parent process had read the processor before. The answer to
// "may CPUID run" is kept per thread, so each row checks that none is taken for another.
TEST(CpuidPosixTest, FaultingInstructionGivesTheSuffixCodeAndTheProgramGoesOn) {
    const std::string normal = ReadingAndCode();
    const std::string suffixOnly = "1:43B579-783834";  // MD5("826194") cut to the code
    ASSERT_NE(normal, suffixOnly);
    struct Case {
        const char* what;
        std::string (*scenario)();
        const char* expected;  // "suffix", or "suffix then normal"
    };
    const Case cases[] = {
        {"a child forked after its parent read, making it fault before its first reading",
         [] {
             const std::string refused = MakeCpuidFault();
             return refused.empty() ? ReadingAndCode() : refused;
         },
         "suffix"},
        {"a new thread making it fault for itself after the main thread read; the main thread "
         "reads on as before",
         [] {
             (void)ReadingAndCode();
             std::string inThread;
             std::thread([&] {
                 const std::string refused = MakeCpuidFault();
                 inThread = refused.empty() ? ReadingAndCode() : refused;
             }).join();
             if (inThread.rfind("refused:", 0) == 0) return inThread;
             return inThread + "|" + ReadingAndCode();
         },
         "suffix then normal"},
    };
    for (const Case& c : cases) {
        const std::string answer = InChild(c.scenario);
        if (answer.rfind("refused:", 0) == 0) {
            GTEST_SKIP() << "the kernel refuses to make CPUID fault on this machine "
                         << "(ARCH_SET_CPUID: " << answer.substr(8) << "): the processor or its "
                         << "hypervisor lacks CPUID faulting, so this path cannot be exercised here";
        }
        const std::string expected =
            std::string(c.expected) == "suffix" ? suffixOnly : suffixOnly + "|" + normal;
        EXPECT_EQ(answer, expected) << c.what;
    }
}

}  // namespace
