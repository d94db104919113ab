#include "cli/Messages.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "cli/ErrorText.h"
#include "cli/MessageLanguage.h"
#include "cli/TextFormat.h"

namespace cli {
namespace {

// A translation fills its values wherever its language puts them (numbered where its order
// differs), and a damaged one can ask for neither more values than there are nor another kind.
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
        {"库 %2$s 中找不到例程 %1$s",
         {"EVP_MD5", "libcrypto.so.3"},
         "库 libcrypto.so.3 中找不到例程 EVP_MD5"},
        {"%1$s%1$s %s", {"x", "y"}, "xx x"},
        {"%3$s|%9$s", {"a"}, "|"},
        {"%0$s %1$d %1$", {"a"}, "%0$s %1$d %1$"},
    };
    for (const auto& c : cases) EXPECT_EQ(Fill(c.pattern, c.values), c.filled) << c.pattern;
}

// Lists wrap at 80 columns, and a Chinese character takes two of them.
TEST(MessagesTest, DisplayWidthCountsWideCharactersTwice) {
    const struct {
        const char* text;
        std::size_t width;
    } cases[] = {
        {"", 0},       {"MD5 digest: ", 12}, {"MD5 摘要：", 10},
        {"認證碼", 6}, {"한국.json", 9},     {"ré", 2},
        {"😀", 2},      {"\xFF", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(DisplayWidth(c.text), c.width) << c.text;
    EXPECT_EQ(WrappedList("已置位：", {"FPU", "VME"}), "已置位：FPU VME\n");
    const std::vector<std::string> many(30, "SSE2");
    const std::string wrapped = WrappedList("已置位：", many);
    EXPECT_NE(wrapped.find("\n        SSE2"), std::string::npos) << wrapped;  // 8 columns in
}

// Every system reads a language name by the same rule: the script tag where there is one, then
// the region; the spellings of locales, BCP 47 tags and gettext's LANGUAGE alike.
TEST(MessagesTest, LanguageNamesChooseTheirScript) {
    using enum MessageLanguage;
    // clang-format off
    const struct {
        const char* name;
        MessageLanguage language;
    } cases[] = {
        {"zh_CN.UTF-8", Simplified},  {"zh_SG.GBK", Simplified},       {"zh-MY", Simplified},
        {"zh_TW.BIG5", Traditional},  {"zh_HK.UTF-8", Traditional},    {"zh-MO", Traditional},
        {"zh-Hant", Traditional},     {"zh_Hant_US", Traditional},     {"zh-Hans", Simplified},
        {"zh-Hans-HK", Simplified},   {"zh-Hant-CN", Traditional},     {"ZH-tw", Traditional},
        {"zh", Simplified},           {"zh-US", Simplified},           {"zh_TW.UTF-8@stroke", Traditional},
        {"cmn_TW.UTF-8", Traditional}, {"yue_HK", Traditional},        {"zh-419", Simplified},
        {"en", English},              {"en_US.UTF-8", English},        {"C", English},
        {"POSIX", English},           {"C.UTF-8", English},            {"fr_FR", Other},
        {"", Other},                  {"zhx", Other},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(MessageLanguageOfName(c.name), c.language) << c.name;
    EXPECT_EQ(MessageLanguageOfList("fr:zh_MO:en", ':'), Traditional);
    EXPECT_EQ(MessageLanguageOfList("en:zh_TW", ':'), English);
    EXPECT_EQ(MessageLanguageOfList("fr:de", ':'), English);
    EXPECT_EQ(MessageLanguageOfList("::zh", ':'), Simplified);
}

// One rule for the settings on every system: a list decides where it is set, except in the plain
// "C" locale (ASCII), as gettext has it; C.UTF-8 and English locales read the list too.
TEST(MessagesTest, TheListDecidesExceptInThePlainCLocale) {
    using enum MessageLanguage;
    // clang-format off
    const struct {
        const char* locale;
        const char* list;
        MessageLanguage language;
    } cases[] = {
        {"C.UTF-8", "zh_CN", Simplified},     {"C.UTF-8", "zh_TW", Traditional},
        {"en_US.UTF-8", "zh_CN", Simplified}, {"en_US.UTF-8", "zh_TW", Traditional},
        {"C", "zh_CN", English},              {"POSIX", "zh_TW", English},
        {"zh_CN.UTF-8", "fr:zh_MO", Traditional}, {"zh_CN.UTF-8", "en:zh_TW", English},
        {"zh_CN.UTF-8", "fr", English},       {"zh_HK.UTF-8", "", Traditional},
        {"C.UTF-8", "", English},             {"fr_FR.UTF-8", "", English},
        {"zh-HK", "", Traditional},           {"", "zh-Hant", Traditional},
        {"", "", English},
    };
    // clang-format on
    for (const auto& c : cases) {
        EXPECT_EQ(ChosenMessageLanguage(c.locale, c.list, ':'), c.language)
            << c.locale << " " << c.list;
    }
}

// A charset that lacks the script asked for shows the other Chinese script, then English.
TEST(MessagesTest, TheCharsetShowsTheScriptItHas) {
    using enum MessageLanguage;
    static MessageLanguage lacking[2];
    const auto shows = [](MessageLanguage language) {
        return language != lacking[0] && language != lacking[1];
    };
    // clang-format off
    const struct {
        MessageLanguage wanted;
        MessageLanguage lacks1, lacks2;
        MessageLanguage shown;
    } cases[] = {
        {Traditional, English, English, Traditional},        // UTF-8, GBK
        {Traditional, Traditional, English, Simplified},     // GB2312
        {Simplified, Simplified, English, Traditional},      // Big5, EUC-TW
        {Simplified, Simplified, Traditional, English},      // Latin-1
        {Traditional, Simplified, Traditional, English},
        {English, Simplified, Traditional, English},
        {Other, English, English, English},
    };
    // clang-format on
    for (const auto& c : cases) {
        lacking[0] = c.lacks1;
        lacking[1] = c.lacks2;
        EXPECT_EQ(ShownMessageLanguage(c.wanted, shows), c.shown)
            << static_cast<int>(c.wanted) << " " << static_cast<int>(c.lacks1);
    }
}

// Sentences wrap to 80 columns; Chinese between any two characters, but no line begins with
// closing punctuation nor ends with opening punctuation, and a translator's line break inside
// Chinese is no blank.
TEST(MessagesTest, SentencesWrapByTheRulesOfTheirScript) {
    const std::string english(
        "Only feature flags changed and a hypervisor is reported: the virtual machine's processor "
        "settings or its host changed.");
    EXPECT_EQ(WrappedSentence(english),
              "Only feature flags changed and a hypervisor is reported: the\n"
              "virtual machine's processor settings or its host changed.\n");
    EXPECT_EQ(WrappedSentence("短句。"), "短句。\n");
    EXPECT_EQ(WrappedSentence("第一行\n第二行"), "第一行第二行\n");
    EXPECT_EQ(WrappedSentence("leaf 3\nchanged"), "leaf 3 changed\n");
    // 39 characters and a comma fill 80 columns: the comma may not begin the next line, so the
    // character before it goes along.
    std::string chinese;
    for (int i = 0; i < 39; ++i) chinese += "字";
    chinese += "，后面还有更多的文字（括号）以及引号“内容”。";
    const std::string wrapped = WrappedSentence(chinese);
    EXPECT_EQ(wrapped.find("\n，"), std::string::npos) << wrapped;
    EXPECT_EQ(wrapped.find("（\n"), std::string::npos) << wrapped;
    for (std::size_t start = 0; start < wrapped.size();) {
        const std::size_t end = wrapped.find('\n', start);
        EXPECT_LE(DisplayWidth(std::string_view(wrapped).substr(start, end - start)), 80u)
            << wrapped;
        start = end + 1;
    }
    // No line of a word or two left behind where a narrower layout keeps the lines as few.
    std::string longer;
    for (int i = 0; i < 41; ++i) longer += "字";
    const std::string balanced = WrappedSentence(longer);
    EXPECT_GE(DisplayWidth(balanced.substr(balanced.find('\n') + 1)), 16u) << balanced;
}

std::vector<std::size_t> LineWidths(std::string_view text) {
    std::vector<std::size_t> widths;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        widths.push_back(DisplayWidth(text.substr(start, end - start)));
        start = end + 1;
    }
    return widths;
}

std::string Repeated(std::string_view text, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) out += text;
    return out;
}

// A term of the catalogues stays whole on one line wherever the line would have ended, and a
// sentence of two lines is cut near its middle rather than after 80 columns.
TEST(MessagesTest, SentencesBreakBetweenWordsIntoEvenLines) {
    const char* words[] = {"处理器", "虚拟机监控程序",   "認證碼",
                           "處理器", "虛擬機器監控程式", "功能旗標"};
    for (const char* word : words) {
        for (std::size_t before = 30; before <= 45; ++before) {
            const std::string sentence = Repeated("字", before) + word + Repeated("字", 40) + "。";
            const std::string wrapped = WrappedSentence(sentence);
            EXPECT_NE(wrapped.find(word), std::string::npos) << before << ":\n" << wrapped;
            for (std::size_t width : LineWidths(wrapped)) EXPECT_LE(width, 80u) << wrapped;
        }
    }
    const std::vector<std::size_t> halves = LineWidths(WrappedSentence(Repeated("字", 50)));
    ASSERT_EQ(halves.size(), 2u);
    EXPECT_EQ(halves[0], halves[1]);
}

// A list broken after "、" keeps the mark on the line it ends, within 80 columns, whatever the
// widths of its items: no item is lost or split.
TEST(MessagesTest, ListsKeepTheirMarkWithinTheLine) {
    for (const char* lead : {"未改变：", "       由 0 变为 1：", "Unchanged: "}) {
        for (std::size_t characters = 1; characters <= 20; ++characters) {
            for (const char* tail : {"", "A"}) {
                const std::vector<std::string> items(12, Repeated("字", characters) + tail);
                const std::string wrapped = WrappedList(lead, items, "、");
                for (std::size_t width : LineWidths(wrapped)) EXPECT_LE(width, 80u) << wrapped;
                std::string joined;
                for (const std::string& item : items) joined += (joined.empty() ? "" : "、") + item;
                std::string unwrapped = wrapped.substr(std::string_view(lead).size());
                std::string kept;
                for (std::size_t at = 0; at < unwrapped.size(); ++at) {
                    if (unwrapped[at] != '\n') {
                        kept += unwrapped[at];
                        continue;
                    }
                    while (at + 1 < unwrapped.size() && unwrapped[at + 1] == ' ') ++at;
                }
                EXPECT_EQ(kept, joined) << wrapped;
            }
        }
    }
}

// A file error in the words of the system the user knows: one table, two wordings; the errors
// Windows has no words of its own for keep the C library's.
TEST(MessagesTest, FileErrorsSpeakEachSystemsWords) {
    const struct {
        int error;
        const char* cLibrary;
        const char* windows;
    } cases[] = {
        {ENOENT, "No such file or directory", "The system cannot find the file specified."},
        {EACCES, "Permission denied", "Access is denied."},
        {ENOSPC, "No space left on device", "There is not enough space on the disk."},
        {ENAMETOOLONG, "File name too long", "The filename or extension is too long."},
        {EISDIR, "Is a directory", "Is a directory"},
        {EPIPE, "Broken pipe", "Broken pipe"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ErrorText(c.error, ErrorWording::CLibrary), c.cLibrary) << c.error;
        EXPECT_EQ(ErrorText(c.error, ErrorWording::Windows), c.windows) << c.error;
    }
    // Without a wording, the system the tool runs on speaks: Linux here, Windows under Wine.
    EXPECT_EQ(ErrorText(ENOENT), ErrorText(ENOENT, SystemErrorWording()));
}

}  // namespace
}  // namespace cli
