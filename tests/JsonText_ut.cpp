#include "report/Json.h"

#include <gtest/gtest.h>

namespace report {
namespace {

TEST(JsonTextTest, ARepeatedNameMeansItsLastValueAndOtherNamesStay) {
    const auto parse = ParseJson(R"({"code":"first","later":[{}],"code":"last"})");
    ASSERT_TRUE(parse.value);
    EXPECT_EQ(parse.value->at("code"), "last");
    EXPECT_TRUE(parse.value->contains("later"));
}

// Each kind of fault, told apart by the byte where the parser stopped and what stands there,
// inside a text or outside one; a new wording of the parser's messages changes none of them.
TEST(JsonTextTest, RefusesWhatIsNotJsonAndSaysWhatAndWhere) {
    using enum JsonFaultKind;
    // clang-format off
    const struct {
        std::string text;
        JsonFaultKind kind;
        std::size_t byte;  // 0: no one byte is to blame
        const char* found;
    } cases[] = {
        {"", EndsEarly, 0, ""},
        {"{\"code\":\"ABC", EndsEarly, 0, ""},
        {"[1,2", EndsEarly, 0, ""},
        {"tru", EndsEarly, 0, ""},
        {"[\"abc\\", EndsEarly, 0, ""},
        {"[1.", EndsEarly, 0, ""},
        {"hello", Unexpected, 1, "h"},
        {"{code:1}", Unexpected, 2, "c"},
        {"[1 2]", Unexpected, 4, "2"},
        {"[1 -2]", Unexpected, 5, "2"},
        {"[1x]", Unexpected, 3, "x"},
        {"[1e5e]", Unexpected, 5, "e"},
        {"[truex]", Unexpected, 6, "x"},
        {"[1,]", Unexpected, 4, "]"},
        {"{\"a\" \"b\"}", Unexpected, 8, "\""},
        {"[\x01]", Unexpected, 2, "0x01"},
        {"[\xE4\xB8\xAD]", Unexpected, 2, "\xE4\xB8\xAD"},
        {"[\xFF]", Unexpected, 2, "0xFF"},
        // A zero byte where a value belongs (the parser takes it for the end of the text).
        {std::string("\0", 1), Unexpected, 1, "0x00"},
        {std::string("[1,\0]", 5), Unexpected, 4, "0x00"},
        {"{} {}", MoreText, 4, ""},
        {"1 2", MoreText, 3, ""},
        {"01", MoreText, 2, ""},
        {"{} x", MoreText, 4, ""},
        {"1 1.x", MoreText, 5, ""},
        {"1 \"\x01\"", MoreText, 4, ""},
        {std::string("[\"a\0b\"]", 7), ControlCharacter, 4, ""},
        {"{\"code\":\"a\nb\"}", ControlCharacter, 11, ""},
        // The words of another fault inside the text change nothing.
        {"[\"expected end of input\x01\"]", ControlCharacter, 24, ""},
        {"[\"\xFF\"]", NotUtf8, 3, ""},
        {"[\"\xC0\x80\"]", NotUtf8, 3, ""},
        {"[\"\xE0\x41\x41\"]", NotUtf8, 4, ""},
        {"[\"\xE4\x01\"]", NotUtf8, 4, ""},
        {"[\"\xED\xA0\x80\"]", NotUtf8, 4, ""},
        {"[\"\xE4\xB8\xAD\xFF\"]", NotUtf8, 6, ""},
        {"[\"\\ud800\\u0041\"]", BadEscape, 14, ""},
        {"[\"\\udc00\"]", BadEscape, 8, ""},
        {"[\"\\ud800x\"]", BadEscape, 9, ""},
        {"[\"\\ud800\"]", BadEscape, 9, ""},
        {"[\"\\x\"]", BadEscape, 4, ""},
        {"[\"\\u12G4\"]", BadEscape, 7, ""},
        {"[\"\\\x01\"]", BadEscape, 4, ""},
        {"[-x]", BadNumber, 3, ""},
        {"[1.x]", BadNumber, 4, ""},
        {"[1e]", BadNumber, 4, ""},
        {"[1e+]", BadNumber, 5, ""},
        {"[--1]", BadNumber, 3, ""},
        {"1.x", BadNumber, 3, ""},
        {"{\"groups\":7777777777775577555555E0354}", NumberTooLarge, 0, ""},
        {"[-1e400]", NumberTooLarge, 0, ""},
        {std::string(kMaxJsonDepth + 1, '['), NestedTooDeeply, 0, ""},
        {std::string(100000, '['), NestedTooDeeply, 0, ""},
        {"{\"a\":" + std::string(kMaxJsonDepth, '['), NestedTooDeeply, 0, ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        const auto parse = ParseJson(c.text);
        EXPECT_FALSE(parse.value) << c.text;
        EXPECT_EQ(parse.fault.kind, c.kind) << c.text;
        EXPECT_EQ(parse.fault.byte, c.byte) << c.text;
        EXPECT_EQ(parse.fault.found, c.found) << c.text;
    }
}

TEST(JsonTextTest, NestingUpToTheLimitIsRead) {
    const std::string deepest = std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']');
    EXPECT_TRUE(ParseJson(deepest).value);
}

// What is written always reads back: bytes that are not UTF-8 become U+FFFD, control
// characters are escaped.
TEST(JsonTextTest, WritesOneLineOfJsonWhateverTheBytes) {
    // clang-format off
    const struct {
        std::string text;
        const char* line;
    } cases[] = {
        {"a\"b\\c", R"({"file":"a\"b\\c"})" "\n"},
        {"\x1b[2J\x01", R"({"file":"\u001b[2J\u0001"})" "\n"},
        {"\xB1\xA8\xB8\xE6.json", "{\"file\":\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD.json\"}\n"},
        {"\xE6\x8A\xA5\xE5\x91\x8A.json", "{\"file\":\"\xE6\x8A\xA5\xE5\x91\x8A.json\"}\n"},
    };
    // clang-format on
    for (const auto& c : cases) {
        const std::string line = JsonLine(Json{{"file", c.text}});
        EXPECT_EQ(line, c.line);
        EXPECT_TRUE(ParseJson(line).value) << line;
    }
}

}  // namespace
}  // namespace report
