/*
 * Checks how an authentication code is made from a processor reading. The register reader and hash
 * function are passed in, so fake processors and digests sit beside the real ones. Leaf 1 EDX and
 * EAX and leaf 3 EDX and ECX form a text of four eight-digit hex groups. The suffix "826194" is
 * appended, and the code is hex digits 9-14 and 19-24 of the digest, joined by a dash. A missing
 * reading leaves the suffix alone, and a failed digest gives "-".
 */
#include "authcode/MachineAuthCode.h"

#include <gtest/gtest.h>

#include "platform/Md5.h"
#include "platform/Platform.h"

namespace authcode {
namespace {

// Leaf 1 gives EAX 0x000906EA and EDX 0xBFEBFBFF, and any other leaf gives ECX 0x1F and EDX
// 0xABCD; the subleaf argument is ignored.
std::optional<authcode::CpuidRegisters> ExampleProcessor(std::uint32_t leaf, std::uint32_t) {
    if (leaf == 1) return authcode::CpuidRegisters{0x000906EA, 0, 0, 0xBFEBFBFF};
    return authcode::CpuidRegisters{0, 0, 0x1F, 0xABCD};
}

std::optional<authcode::CpuidRegisters> NoProcessor(std::uint32_t, std::uint32_t) {
    return std::nullopt;
}

std::optional<Bytes> FailingHash(const Bytes&, std::uint32_t, std::int32_t) { return std::nullopt; }

std::optional<Bytes> ConstructedHash(const Bytes&, std::uint32_t, std::int32_t) {
    return Bytes{0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                 0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};
}

// Differs from the constructed digest only in bytes that take no part in the code.
std::optional<Bytes> ConstructedHashOtherBytes(const Bytes&, std::uint32_t, std::int32_t) {
    return Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x44, 0x55, 0x66, 0x00,
                 0x00, 0x99, 0xAA, 0xBB, 0x12, 0x34, 0x56, 0x78};
}

std::optional<Bytes> BuiltinMd5(const Bytes& data, std::uint32_t, std::int32_t) {
    const auto digest = platform::Md5(data.data(), data.size());
    return Bytes(digest.begin(), digest.end());
}

constexpr char kExampleText[] = "BFEBFBFF-000906EA-0000ABCD-0000001F";

// Each step as shown to users, from one reading of the processor: the text it gives, the whole
// digest of that text and the suffix, and the code cut from digits 9-14 and 19-24.
struct CodeCase {
    const char* name;
    RegisterReader read;
    HashFunction hash;
    const char* processorText;
    const char* digest;
    const char* code;
};
// Worked cut: in "00112233445566778899AABBCCDDEEFF", digits 1-8 are "00112233", 9-14 are "445566",
// 15-18 are "7788" and 19-24 are "99AABB", which gives "445566-99AABB". The built-in MD5 and the
// system hash must agree on the same text.
const CodeCase kCodeCases[] = {
    {"constructed digest", ExampleProcessor, ConstructedHash, kExampleText,
     "00112233445566778899AABBCCDDEEFF", "445566-99AABB"},
    {"bytes outside the cut do not matter", ExampleProcessor, ConstructedHashOtherBytes,
     kExampleText, "FFFFFFFF445566000099AABB12345678", "445566-99AABB"},
    // MD5("BFEBFBFF-000906EA-0000ABCD-0000001F826194")
    {"register example", ExampleProcessor, BuiltinMd5, kExampleText,
     "62D3E045B9DCAE06E4342D5251BE66F7", "B9DCAE-342D52"},
    {"register example through the system service", ExampleProcessor, platform::HashBytes,
     kExampleText, "62D3E045B9DCAE06E4342D5251BE66F7", "B9DCAE-342D52"},
    // MD5("826194")
    {"no processor text: the suffix alone", NoProcessor, BuiltinMd5, "",
     "22041B9C43B5793B4478383477B4C4A6", "43B579-783834"},
    {"failed digest", ExampleProcessor, FailingHash, kExampleText, "", "-"},
    {"failed digest and no processor text", NoProcessor, FailingHash, "", "", "-"},
};

TEST(MachineAuthCodeTest, CutsDigitsNineToFourteenAndNineteenToTwentyFour) {
    for (const auto& c : kCodeCases) {
        EXPECT_EQ(MachineAuthCode(c.read, c.hash), c.code) << c.name;
    }
}

TEST(MachineAuthCodeTest, StepsAreTheOnesTheCodeIsMadeOf) {
    for (const auto& c : kCodeCases) {
        const AuthCodeSteps steps = MachineAuthCodeSteps(c.read, c.hash);
        EXPECT_EQ(steps.processorText, c.processorText) << c.name;
        EXPECT_EQ(steps.digest, c.digest) << c.name;
        EXPECT_EQ(steps.code, c.code) << c.name;
        // Registers are reported exactly when the processor text is not empty, even when the
        // digest fails.
        ASSERT_EQ(steps.registers.has_value(), *c.processorText != '\0') << c.name;
        if (steps.registers) {
            EXPECT_EQ(steps.registers->leaf1.edx, 0xBFEBFBFFu) << c.name;
            EXPECT_EQ(steps.registers->leaf1.eax, 0x000906EAu) << c.name;
            EXPECT_EQ(steps.registers->leaf3.edx, 0x0000ABCDu) << c.name;
            EXPECT_EQ(steps.registers->leaf3.ecx, 0x0000001Fu) << c.name;
        }
    }
}

TEST(MachineAuthCodeTest, AuthCodeFromShortDigest) {
    // The 16-digit short digest stands for digits 9-24 of a full one. Its first six and last six
    // digits make the code, and lowercase input comes out uppercase.
    EXPECT_EQ(AuthCodeFromShortDigest("445566778899AABB"), "445566-99AABB");
    EXPECT_EQ(AuthCodeFromShortDigest("445566778899aabb"), "445566-99AABB");
    EXPECT_EQ(AuthCodeFromShortDigest(""), "-");
}

// Reads the real processor with the system hash. The code must have 13 characters, a dash at index
// 6 and uppercase hex everywhere else, and must stay the same over 20 further reads.
TEST(MachineAuthCodeTest, ThisMachineHasAThirteenByteCodeThatNeverChanges) {
    const Text code = MachineAuthCode(platform::ProcessorIdRegisters, platform::HashBytes);
    ASSERT_EQ(code.size(), 13u) << code;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (i == 6) {
            EXPECT_EQ(c, '-');
        } else {
            EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) << code;
        }
    }
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(MachineAuthCode(platform::ProcessorIdRegisters, platform::HashBytes), code);
}

}  // namespace
}  // namespace authcode
