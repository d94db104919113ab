#include <asm/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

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

// A child process makes CPUID fault for itself, then computes the code. It must not die, and
// the code must be the one of the suffix alone.
TEST(CpuidPosixTest, FaultingInstructionGivesTheEmptyTextAndTheProgramGoesOn) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        char result[64] = {};
        if (syscall(SYS_arch_prctl, ARCH_SET_CPUID, 0) != 0) {
            std::snprintf(result, sizeof result, "refused:%s", std::strerror(errno));
        } else {
            const bool failed = !platform::ProcessorIdRegisters(1, 0);
            const authcode::Text code =
                authcode::MachineAuthCode(platform::ProcessorIdRegisters, platform::HashBytes);
            std::snprintf(result, sizeof result, "%d:%s", failed, code.c_str());
        }
        ssize_t ignored = write(pipeFds[1], result, std::strlen(result));
        (void)ignored;
        _exit(0);
    }
    close(pipeFds[1]);
    char buffer[64] = {};
    ssize_t got = read(pipeFds[0], buffer, sizeof buffer - 1);
    close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child died of signal " << WTERMSIG(status);
    ASSERT_GT(got, 0);
    const std::string answer(buffer);
    if (answer.rfind("refused:", 0) == 0) {
        GTEST_SKIP() << "the kernel refuses to make CPUID fault on this machine (ARCH_SET_CPUID: "
                     << answer.substr(8) << "): the processor or its hypervisor lacks CPUID "
                     << "faulting, so this path cannot be exercised here";
    }
    // MD5("826194") cut to the code.
    EXPECT_EQ(answer, "1:43B579-783834");
}

}  // namespace
