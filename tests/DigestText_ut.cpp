/*
 * Tests HashToHex and Md5Text against HashFake, which reads its answer from the global g_digest
 * and records the algorithm and length it was asked for. Each case assigns g_digest before
 * calling, which also clears what the previous call recorded. The last test runs the platform's
 * real HashBytes on a 41-byte input.
 */
#include "authcode/DigestText.h"

#include <gtest/gtest.h>

#include "platform/Platform.h"

namespace authcode {
namespace {

// A service that delivers a chosen digest, or fails.
struct FakeDigest {
    // When set, HashFake returns nothing, as a failed service would.
    bool fail = false;
    Bytes digest;
    // Written by each call, so a test can check what Md5Text asked the service for.
    std::uint32_t algorithmSeen = 0;
    std::int32_t lengthSeen = 0;
};
FakeDigest g_digest;

std::optional<Bytes> HashFake(const Bytes&, std::uint32_t algorithmId, std::int32_t digestLength) {
    g_digest.algorithmSeen = algorithmId;
    g_digest.lengthSeen = digestLength;
    if (g_digest.fail) return std::nullopt;
    return g_digest.digest;
}

// Sixteen distinct bytes, so the output shows exactly which bytes were kept and in what order.
const Bytes kConstructed{0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                         0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};

// Only delivered bytes are rendered, and never more than digestLength of them: {1, 2, 3, 4} with
// length 2 gives "0102".
TEST(DigestTextTest, HashToHexRendersTwoDigitsPerDeliveredByte) {
    struct Case {
        const char* name;
        Bytes digest;
        std::int32_t digestLength;
        const char* expected;
    };
    const Case cases[] = {
        {"low values keep their zero digit", {0x0A, 0x00, 0xF0}, 3, "0A00F0"},
        {"fewer bytes delivered than asked for", {0xAB, 0xCD}, 20, "ABCD"},
        {"nothing delivered", {}, 16, ""},
        {"more delivered than asked for is cut", {1, 2, 3, 4}, 2, "0102"},
        {"constructed digest", kConstructed, 16, "00112233445566778899AABBCCDDEEFF"},
    };
    for (const auto& c : cases) {
        g_digest = {false, c.digest};
        EXPECT_EQ(HashToHex({}, authcode::kCalgMd5, c.digestLength, HashFake), c.expected)
            << c.name;
    }
}

// The sixteen-digit form keeps bytes 4 through 11 of the digest, and lower case changes only the
// letters.
TEST(DigestTextTest, Md5TextOptionsOnTheConstructedDigest) {
    struct Case {
        bool upperCase;
        bool sixteenDigits;
        const char* expected;
    };
    const Case cases[] = {
        {true, false, "00112233445566778899AABBCCDDEEFF"},
        {true, true, "445566778899AABB"},
        {false, true, "445566778899aabb"},
        {false, false, "00112233445566778899aabbccddeeff"},
    };
    for (const auto& c : cases) {
        g_digest = {false, kConstructed};
        EXPECT_EQ(Md5Text({}, c.upperCase, c.sixteenDigits, HashFake), c.expected)
            << c.upperCase << c.sixteenDigits;
        // Whatever the options, Md5Text always asks for algorithm kCalgMd5 with a sixteen-byte
        // length.
        EXPECT_EQ(g_digest.algorithmSeen, authcode::kCalgMd5);
        EXPECT_EQ(g_digest.lengthSeen, 16);
    }
}

// A failed service gives the empty text in every form, never a partial digest.
TEST(DigestTextTest, AFailedServiceGivesTheEmptyTextForEveryOption) {
    for (bool upper : {false, true}) {
        for (bool sixteen : {false, true}) {
            g_digest = {true, {}};
            EXPECT_EQ(Md5Text({}, upper, sixteen, HashFake), "") << upper << sixteen;
        }
    }
    EXPECT_EQ(HashToHex({}, authcode::kCalgMd5, 16, HashFake), "");
}

TEST(DigestTextTest, RealServiceOnAFortyOneByteInput) {
    // The 35 characters of processor text followed by the six-character suffix, as in the code
    // report tests.
    const Bytes data = TextToBytes("BFEBFBFF-000906EA-0000ABCD-0000001F826194");
    ASSERT_EQ(data.size(), 41u);
    EXPECT_EQ(Md5Text(data, true, false, platform::HashBytes), "62D3E045B9DCAE06E4342D5251BE66F7");
    EXPECT_EQ(Md5Text(data, false, false, platform::HashBytes), "62d3e045b9dcae06e4342d5251be66f7");
    // The middle sixteen digits from which the code B9DCAE-342D52 is taken.
    EXPECT_EQ(Md5Text(data, true, true, platform::HashBytes), "B9DCAE06E4342D52");
}

}  // namespace
}  // namespace authcode
