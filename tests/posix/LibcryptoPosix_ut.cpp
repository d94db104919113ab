/*
 * Checks the MD5 digest service bound from the system's libcrypto.so.3 against the built-in MD5,
 * on random inputs and on the test vector file. It also checks the buffer and algorithm rules, and
 * what happens when the library is missing, has been released, or lacks a routine. Tests change
 * which library the process binds, and that choice outlives the test, so TearDown names
 * libcrypto.so.3 again after each one.
 */
#include "platform/posix/LibcryptoPosix.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

#include "authcode/MachineAuthCode.h"
#include "platform/BuiltinDigestService.h"
#include "platform/Platform.h"

namespace platform {
namespace {

class LibcryptoPosixTest : public ::testing::Test {
protected:
    void TearDown() override { UseCryptoLibraryPosix("libcrypto.so.3"); }
};

TEST_F(LibcryptoPosixTest, BuiltinMd5AgreesWithTheSystemLibraryOnRandomInputs) {
    ASSERT_TRUE(LibcryptoAvailablePosix()) << "libcrypto.so.3 is missing: install libssl3";
    // A fixed seed makes a failing case repeat; lengths from 0 to 4096 include the empty input.
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> length(0, 4096);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int i = 0; i < 2000; ++i) {
        authcode::Bytes data(static_cast<std::size_t>(length(random)));
        for (auto& b : data) b = static_cast<std::uint8_t>(byte(random));
        const auto system =
            HashBytesThrough(LibcryptoDigestServicePosix(), data, authcode::kCalgMd5, 16);
        const auto builtin = HashBytesThrough(BuiltinDigestService(), data, authcode::kCalgMd5, 16);
        ASSERT_TRUE(system && builtin);
        ASSERT_EQ(*system, *builtin) << "input of " << data.size() << " bytes, case " << i;
    }
}

// The published test vectors: each text's digest and code through the system library and through
// the built-in MD5.
TEST_F(LibcryptoPosixTest, TestVectorsGiveTheirDigestAndCode) {
    ASSERT_TRUE(LibcryptoAvailablePosix());
    std::ifstream file(AUTHCODE_VECTORS_PATH);
    ASSERT_TRUE(file) << "cannot read " << AUTHCODE_VECTORS_PATH;
    int cases = 0;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::string text, digest, code;
        std::istringstream(line) >> text >> digest >> code;
        // In the vector file "-" stands for the empty text, which >> cannot read as a field.
        if (text == "-") text.clear();
        // Each line must give the same digest and code through the system library and through the
        // built-in MD5.
        for (const authcode::HashFunction hash : {HashBytes, BuiltinHashBytes}) {
            const authcode::DigestAndCode got = authcode::AuthCodeOfSerialText(text, hash);
            EXPECT_EQ(got.digest, digest) << line;
            EXPECT_EQ(got.code, code) << line;
        }
        ++cases;
    }
    EXPECT_GT(cases, 0) << AUTHCODE_VECTORS_PATH << " has no case";
}

TEST_F(LibcryptoPosixTest, SystemLibraryFollowsTheBufferRules) {
    ASSERT_TRUE(LibcryptoAvailablePosix());
    const authcode::Bytes abc{'a', 'b', 'c'};
    // A 20-byte buffer still yields 16 bytes; a 15-byte buffer, or an algorithm id other than
    // kCalgMd5, gives no result.
    EXPECT_EQ(HashBytesThrough(LibcryptoDigestServicePosix(), abc, authcode::kCalgMd5, 20)->size(),
              16u);
    EXPECT_FALSE(HashBytesThrough(LibcryptoDigestServicePosix(), abc, authcode::kCalgMd5, 15));
    EXPECT_FALSE(HashBytesThrough(LibcryptoDigestServicePosix(), abc, 0x8004, 20));
    EXPECT_EQ(HashBytesThrough(LibcryptoDigestServicePosix(), {}, authcode::kCalgMd5, 16)->size(),
              16u);
    EXPECT_NE(DigestServiceName().find("libcrypto.so.3"), std::string::npos);
}

TEST_F(LibcryptoPosixTest, AMissingLibraryLetsTheBuiltinDigestStandIn) {
    const authcode::Text withSystem = authcode::MachineAuthCode(ProcessorIdRegisters, HashBytes);
    // With the library missing, the built-in digest stands in and the code stays the same.
    UseCryptoLibraryPosix("libcrypto-that-does-not-exist.so.3");
    EXPECT_FALSE(LibcryptoAvailablePosix());
    EXPECT_NE(DigestServiceName().find("built-in"), std::string::npos);
    EXPECT_EQ(authcode::MachineAuthCode(ProcessorIdRegisters, HashBytes), withSystem);
}

TEST_F(LibcryptoPosixTest, ReleasedLibraryIsBoundAgainAtTheNextUse) {
    const authcode::Text before = authcode::MachineAuthCode(ProcessorIdRegisters, HashBytes);
    // After ReleaseBoundLibraries, the next use binds the library again.
    ReleaseBoundLibraries();
    EXPECT_EQ(authcode::MachineAuthCode(ProcessorIdRegisters, HashBytes), before);
    EXPECT_TRUE(LibcryptoAvailablePosix());
}

TEST_F(LibcryptoPosixTest, AMissingRoutineIsReportedWithTheLibraryAndEndsTheProcess) {
    // The threadsafe style runs the test binary afresh in the child instead of only forking this
    // process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child binds a library without EVP_get_digestbyname; it must exit with
    // kMissingRoutineExitCode, and its error output must name both that routine and the library.
    EXPECT_EXIT(
        {
            UseCryptoLibraryPosix(FAKE_LIBCRYPTO_PATH);
            (void)authcode::MachineAuthCode(ProcessorIdRegisters, HashBytes);
        },
        ::testing::ExitedWithCode(kMissingRoutineExitCode), "EVP_get_digestbyname.*libfakecrypto");
}

}  // namespace
}  // namespace platform
