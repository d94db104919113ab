/*
 * Checks the MD5 implementation against known digests. It also checks that feeding input in two
 * parts through Md5Init, Md5Update and Md5Final gives the one-shot result.
 */
#include "platform/Md5.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace platform {
namespace {

// Two lowercase hex digits per byte, so a 16-byte digest gives 32 characters to compare with the
// expected strings.
std::string Hex(const Md5Digest& digest) {
    std::string out;
    char pair[3];
    for (auto b : digest) {
        std::snprintf(pair, sizeof pair, "%02x", b);
        out += pair;
    }
    return out;
}

Md5Digest Of(const std::string& s) {
    return Md5(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
}

// The test suite of RFC 1321, appendix A.5, and lengths around the padding boundary.
TEST(Md5Test, Rfc1321TestSuite) {
    struct Case {
        std::string input;
        const char* digest;
    };
    // Lengths 55, 56 and 64 straddle the padding. 55 bytes plus the 0x80 byte and eight length
    // bytes fill one 64-byte block, 56 forces a second block, and 64 fills a whole block before
    // the padding. "826194" is the suffix-only text used by the auth-code tests.
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
        {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
        {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
        {"826194", "22041b9c43b5793b4478383477b4c4a6"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Hex(Of(c.input)), c.digest) << "length " << c.input.size();
    }
}

TEST(Md5Test, PiecewiseUpdatesEqualOneShotAtEverySplit) {
    std::string input;
    // 200 bytes whose values wrap past 255, so the splits fall on both sides of the block
    // boundaries at 64, 128 and 192.
    for (int i = 0; i < 200; ++i) input.push_back(static_cast<char>(i * 7 + 3));
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(input.data());
    const Md5Digest whole = Md5(bytes, input.size());
    // Split 0 and split 200 each include an update of zero bytes.
    for (std::size_t split = 0; split <= input.size(); ++split) {
        Md5Context context;
        Md5Init(context);
        Md5Update(context, bytes, split);
        Md5Update(context, bytes + split, input.size() - split);
        ASSERT_EQ(Md5Final(context), whole) << "split at " << split;
    }
}

}  // namespace
}  // namespace platform
