#include "cli/Messages.h"

#include <gtest/gtest.h>

#include "cli/TextFormat.h"

namespace cli {
namespace {

// A translation fills its values wherever its language puts them, and a damaged one can ask
// for neither more values than there are nor another kind.
TEST(MessagesTest, FillPutsTheValuesInOrderAndReadsNothingElse) {
    const struct {
        const char* pattern;
        std::initializer_list<std::string_view> values;
        const char* filled;
    } cases[] = {
        {"'%s' %s", {"a.json", "is empty"}, "'a.json' is empty"},
        {"文件“%s”%s", {"登记时.json", "是空的"}, "文件“登记时.json”是空的"},
        {"%s%s", {"a", "b"}, "ab"},
        {"no values", {"unused"}, "no values"},
        {"%s and %s and %s", {"one"}, "one and  and "},
        {"%d %n %x 100% %", {}, "%d %n %x 100% %"},
        {"%", {"a"}, "%"},
        {"", {"a"}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Fill(c.pattern, c.values), c.filled) << c.pattern;
}

// Lists wrap at 80 columns, and a Chinese character takes two of them.
TEST(MessagesTest, DisplayWidthCountsWideCharactersTwice) {
    const struct {
        const char* text;
        std::size_t width;
    } cases[] = {
        {"", 0},          {"MD5 digest: ", 12}, {"MD5 摘要：", 10}, {"認證碼", 6},
        {"한국.json", 9}, {"ré", 2},            {"😀", 2},         {"\xFF", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(DisplayWidth(c.text), c.width) << c.text;
    EXPECT_EQ(WrappedList("已置位：", {"FPU", "VME"}), "已置位：FPU VME\n");
    const std::vector<std::string> many(30, "SSE2");
    const std::string wrapped = WrappedList("已置位：", many);
    EXPECT_NE(wrapped.find("\n        SSE2"), std::string::npos) << wrapped;  // 8 columns in
}

}  // namespace
}  // namespace cli
