/*
 * Tests the byte-string helpers: Left, Right and Middle parts with counts and starts that are
 * zero, negative, past the end or at the int32 limits; concatenation; case conversion that passes
 * over the byte after a lead byte; and conversions between Bytes and Text. Each table row carries
 * a name, which is streamed into the failure message so a failing row can be found.
 */
#include "authcode/Text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace authcode {
namespace {

struct PartCase {
    const char* name;
    // All three part functions fit this one signature, so a single table drives them all; Left and
    // Right ignore the second number.
    Text (*part)(std::string_view, std::int32_t, std::int32_t);
    std::string text;
    std::int32_t a;
    std::int32_t b;
    std::string expected;
};

Text Left(std::string_view t, std::int32_t n, std::int32_t) { return LeftText(t, n); }
Text Right(std::string_view t, std::int32_t n, std::int32_t) { return RightText(t, n); }
// Middle's start counts from 1: start 2 with count 3 on ABCDEF gives BCD, and start 0 gives the
// empty text.
Text Middle(std::string_view t, std::int32_t s, std::int32_t n) { return MiddleText(t, s, n); }

// The extreme values must still give the clipped results: Left with kMax is the whole text, Middle
// from 3 with kMax is CDEF, and Middle from kMin is empty.
constexpr std::int32_t kMax = INT32_MAX;
constexpr std::int32_t kMin = INT32_MIN;

TEST(TextTest, LeftRightAndMiddleParts) {
    // Counts are in bytes, not characters, so the last row keeps only the first byte of the second
    // two-byte character.
    const PartCase cases[] = {
        {"Left longer than text", Left, "ABCDEF", 10, 0, "ABCDEF"},
        {"Left zero", Left, "ABCDEF", 0, 0, ""},
        {"Left negative", Left, "ABCDEF", -1, 0, ""},
        {"Left two", Left, "ABCDEF", 2, 0, "AB"},
        {"Left of empty", Left, "", 3, 0, ""},
        {"Left largest count", Left, "ABCDEF", kMax, 0, "ABCDEF"},
        {"Right two", Right, "ABCDEF", 2, 0, "EF"},
        {"Right negative", Right, "ABCDEF", -1, 0, ""},
        {"Right zero", Right, "ABCDEF", 0, 0, ""},
        {"Right longer than text", Right, "ABCDEF", 7, 0, "ABCDEF"},
        {"Right of empty", Right, "", 3, 0, ""},
        {"Middle cut at the end", Middle, "ABCDEF", 5, 10, "EF"},
        {"Middle start zero", Middle, "ABCDEF", 0, 3, ""},
        {"Middle start past end", Middle, "ABCDEF", 7, 1, ""},
        {"Middle count zero", Middle, "ABCDEF", 2, 0, ""},
        {"Middle count negative", Middle, "ABCDEF", 2, -5, ""},
        {"Middle inside", Middle, "ABCDEF", 2, 3, "BCD"},
        {"Middle last byte", Middle, "ABCDEF", 6, 1, "F"},
        {"Middle largest count", Middle, "ABCDEF", 3, kMax, "CDEF"},
        {"Middle smallest start", Middle, "ABCDEF", kMin, 3, ""},
        {"Middle of empty", Middle, "", 1, 1, ""},
        {"Middle short digest", Middle, "00112233445566778899AABBCCDDEEFF", 9, 16,
         "445566778899AABB"},
        {"Left cuts a double-byte character", Left, "\xC8\xCF\xD6\xA4", 3, 0, "\xC8\xCF\xD6"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.part(c.text, c.a, c.b), c.expected) << c.name;
    }
}

TEST(TextTest, ConcatJoinsInOrderAndSkipsEmptyParts) {
    // Empty parts add nothing, so a list holding only empty parts gives the empty text.
    EXPECT_EQ(ConcatText({"", "-", ""}), "-");
    EXPECT_EQ(ConcatText({"445566", "-", "99AABB"}), "445566-99AABB");
    EXPECT_EQ(ConcatText({"", ""}), "");
    EXPECT_EQ(ConcatText({"abc"}), "abc");
}

// In the table, 0xB0 and 0x81 act as lead bytes and the byte after each is copied unchanged. In B0
// 61 61 only the third byte is upper-cased. In 81 81 7A the second 0x81 is the first one's trail
// byte, so only the z changes.
TEST(TextTest, CaseConversionSkipsTheByteAfterALeadByte) {
    struct Case {
        const char* name;
        std::string text;
        std::string upper;
        std::string lower;
    };
    // clang-format off
    const Case cases[] = {
        {"ASCII letters and digits", "aZ09-fF", "AZ09-FF", "az09-ff"},
        {"byte after a lead byte is passed over", "\xB0\x61\x61", "\xB0\x61\x41", "\xB0\x61\x61"},
        {"lead byte passes an upper-case trail byte", "\xB0\x41\x41", "\xB0\x41\x41", "\xB0\x41\x61"},
        {"lead byte as the last byte", "a\xB0", "A\xB0", "a\xB0"},
        {"two lead bytes in a row", "\x81\x81z", "\x81\x81Z", "\x81\x81z"},
        {"letters around ASCII range", "@[`{", "@[`{", "@[`{"},
        {"empty", "", "", ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        EXPECT_EQ(UpperText(c.text), c.upper) << c.name;
        EXPECT_EQ(LowerText(c.text), c.lower) << c.name;
        // Conversion never changes the length, even when a lead byte is the last byte and has no
        // trail.
        EXPECT_EQ(UpperText(c.text).size(), c.text.size()) << c.name;
    }
}

// BytesToText drops everything from the first zero byte on, so 41 42 00 43 gives AB. TextToBytes
// keeps bytes above 0x7F as they are.
TEST(TextTest, BytesConversionsStopAtTheFirstZeroByte) {
    EXPECT_EQ(BytesToText(Bytes{0x41, 0x42, 0x00, 0x43}), "AB");
    EXPECT_EQ(BytesToText(Bytes{0x00, 0x41}), "");
    EXPECT_EQ(BytesToText(Bytes{}), "");
    EXPECT_EQ(BytesToText(Bytes{0x41, 0x42}), "AB");

    const std::string text41(41, 'A');
    EXPECT_EQ(TextToBytes(text41).size(), 41u) << "no terminating zero is added";
    EXPECT_TRUE(TextToBytes("").empty());
    EXPECT_EQ(TextToBytes("\xB0\x61"), (Bytes{0xB0, 0x61}));
}

TEST(TextTest, ZeroBytes) {
    EXPECT_EQ(ZeroBytes(3), (Bytes{0, 0, 0}));
    EXPECT_TRUE(ZeroBytes(0).empty());
    // A negative count gives an empty vector, just as zero does.
    EXPECT_TRUE(ZeroBytes(-4).empty());
}

}  // namespace
}  // namespace authcode
