#include "cli/JsonText.h"

#include <gtest/gtest.h>

namespace cli {
namespace {

TEST(JsonTextTest, ARepeatedNameMeansItsLastValueAndOtherNamesStay) {
    const auto parse = ParseJson(R"({"code":"first","later":[{}],"code":"last"})");
    ASSERT_TRUE(parse.value) << parse.error;
    EXPECT_EQ(parse.value->at("code"), "last");
    EXPECT_TRUE(parse.value->contains("later"));
}

TEST(JsonTextTest, RefusesWhatIsNotJsonAndSaysWhere) {
    // clang-format off
    const struct {
        std::string text;
        const char* error;
        std::size_t byte;  // 0: no one byte is to blame
    } cases[] = {
        {"", "ends in the middle", 0},
        {"{\"code\":\"ABC", "ends in the middle", 0},
        {"[1,2", "ends in the middle", 0},
        {"tru", "ends in the middle", 0},
        {"hello", "unexpected 'h'", 1},
        {"{code:1}", "unexpected 'c'", 2},
        {"[1 2]", "unexpected '2'", 4},
        {"{} {}", "more text follows the JSON value", 4},
        {"[\"\\ud800\\u0041\"]", "an escape sequence that is not valid", 14},
        {std::string("[\"a\0b\"]", 7), "a control character, which must be written as an escape", 4},
        {"[\"\xFF\"]", "a byte that is not UTF-8", 3},
        {"{\"groups\":7777777777775577555555E0354}", "a number is too large", 0},
        {std::string(kMaxJsonDepth + 1, '['), "nested more than 64 deep", 0},
        {std::string(100000, '['), "nested more than 64 deep", 0},
        {"{\"a\":" + std::string(kMaxJsonDepth, '['), "nested more than 64 deep", 0},
    };
    // clang-format on
    for (const auto& c : cases) {
        const auto parse = ParseJson(c.text);
        EXPECT_FALSE(parse.value) << c.text;
        EXPECT_NE(parse.error.find(c.error), std::string::npos) << c.text << ": " << parse.error;
        EXPECT_EQ(parse.byte, c.byte) << c.text << ": " << parse.error;
    }
}

TEST(JsonTextTest, NestingUpToTheLimitIsRead) {
    const std::string deepest = std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']');
    EXPECT_TRUE(ParseJson(deepest).value) << ParseJson(deepest).error;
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
}  // namespace cli
