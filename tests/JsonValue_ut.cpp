/*
 * Checks the cli JSON reader through ParseJson, whose result holds either a value tree or an error
 * text. Strings come back decoded to UTF-8, numbers keep their source spelling in text, and
 * objects are searched with Find. Failures are matched by a fragment of the error text, so
 * rewording a message breaks these tests; byte positions in the messages count from 1.
 */
#include "cli/JsonValue.h"

#include <gtest/gtest.h>

namespace cli {
namespace {

using Kind = JsonValue::Kind;

TEST(JsonValueTest, ReadsEveryKindOfValue) {
    // Blanks before the value and a trailing CR LF are accepted, and the string uses every escape,
    // including a surrogate pair.
    const auto parse = ParseJson(
        " {\"s\":\"a\\\"b\\\\c\\/\\n\\u00e9\\ud83d\\ude00\",\"n\":-12.5e+3,\"z\":0,\"t\":true,"
        "\"f\":false,\"x\":null,\"a\":[1,[],{}],\"o\":{\"k\":\"v\"}}\r\n");
    ASSERT_TRUE(parse.value) << parse.error;
    const JsonValue& root = *parse.value;
    ASSERT_EQ(root.kind, Kind::Object);
    EXPECT_EQ(root.Find("s")->text, "a\"b\\c/\n\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(root.Find("n")->kind, Kind::Number);
    // The number is not converted: "-12.5e+3" keeps its sign, its exponent sign and its spelling.
    EXPECT_EQ(root.Find("n")->text, "-12.5e+3");
    EXPECT_EQ(root.Find("z")->text, "0");
    EXPECT_TRUE(root.Find("t")->boolean);
    EXPECT_FALSE(root.Find("f")->boolean);
    EXPECT_EQ(root.Find("x")->kind, Kind::Null);
    EXPECT_EQ(root.Find("a")->items.size(), 3u);
    EXPECT_EQ(root.Find("o")->Find("k")->text, "v");
    EXPECT_EQ(root.Find("missing"), nullptr);
}

TEST(JsonValueTest, ARepeatedNameMeansItsLastValue) {
    const auto parse = ParseJson(R"({"code":"first","code":"last"})");
    ASSERT_TRUE(parse.value);
    EXPECT_EQ(parse.value->Find("code")->text, "last");
}

TEST(JsonValueTest, RefusesWhatIsNotJsonAndSaysWhere) {
    const struct {
        std::string text;
        const char* error;
    } cases[] = {
        {"", "ends in the middle"},
        {"{\"code\":\"ABC", "ends in the middle"},
        {"{\"code\":", "ends in the middle"},
        {"[1,2", "ends in the middle"},
        {"tru", "ends in the middle"},
        {"hello", "unexpected character at byte 1"},
        {"{code:1}", "a member name in quotes expected at byte 2"},
        {"{\"a\" 1}", "':' expected at byte 6"},
        {"[1 2]", "',' or ']' expected at byte 4"},
        {"{\"a\":1 \"b\":2}", "',' or '}' expected at byte 8"},
        {"{} {}", "more text after the end of the JSON value at byte 4"},
        {"[01]", "',' or ']' expected at byte 3"},
        {"[1.]", "a digit expected at byte 4"},
        {"[-]", "a digit expected at byte 3"},
        {"[1e]", "a digit expected at byte 4"},
        {"[+1]", "unexpected character at byte 2"},
        {"[\"a\tb\"]", "a control character inside a string at byte 4"},
        {"[\"\\x\"]", "an unknown escape in a string at byte 4"},
        {"[\"\\u12G4\"]", "four hexadecimal digits expected"},
        {"[\"\\udc00\"]", "a low surrogate without a high one"},
        {"[\"\\ud800x\"]", "unexpected character"},
        {"[\"\\ud800\\u0041\"]", "a high surrogate without a low one"},
        {"[nul]", "unexpected character at byte 5"},
        {std::string("[\"a\0b\"]", 7), "a control character inside a string"},
        {std::string(kMaxJsonDepth + 1, '['), "nested too deeply"},
        {std::string(100000, '['), "nested too deeply"},
        {"{\"a\":" + std::string(kMaxJsonDepth, '['), "nested too deeply"},
    };
    // Each expected fragment is searched for, not compared whole. "[01]" stops at byte 3 because a
    // leading zero ends the number. The last case is refused for depth, not for ending early,
    // because the object adds one level on top of kMaxJsonDepth brackets.
    for (const auto& c : cases) {
        const auto parse = ParseJson(c.text);
        EXPECT_FALSE(parse.value) << c.text;
        EXPECT_NE(parse.error.find(c.error), std::string::npos) << c.text << ": " << parse.error;
    }
}

TEST(JsonValueTest, NestingUpToTheLimitIsRead) {
    // Exactly kMaxJsonDepth open brackets is the most that is read; one more is refused.
    const std::string deepest = std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']');
    EXPECT_TRUE(ParseJson(deepest).value) << ParseJson(deepest).error;
}

}  // namespace
}  // namespace cli
