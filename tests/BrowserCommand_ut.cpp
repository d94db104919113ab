/*
 * Checks BrowserCommandLine, which builds a command line from a registered browser command and an
 * address. It keeps the text before the placeholder, then adds one blank and the address. A quoted
 * "%1" is preferred over a bare %1. A lead-byte rule decides which bytes start double-byte
 * characters during the quoted search. A line that does not fit its buffer gives nothing, and
 * IsLeadByteCp936 supplies the lead-byte rule.
 */
#include "platform/BrowserCommand.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

// The address appended in the first test; the later tests use short or generated addresses so that
// lengths are easy to count.
constexpr char kAddress[] = "http://auth.example.com/authkolvan";

// A quoted placeholder is removed with its quotation marks, so the blank before it survives and
// the appended blank makes two. An empty command still gets the separating blank, giving " " plus
// the address.
TEST(BrowserCommandTest, CutsBeforeThePlaceholderAndAppendsTheAddress) {
    struct Case {
        const char* name;
        std::string registered;
        std::optional<std::string> expected;
    };
    const std::string a = kAddress;
    // clang-format off
    const Case cases[] = {
        {"blank and quoted placeholder: two blanks before the address",
         "\"C:\\Browser\\browser.exe\" -osint -url \"%1\"",
         "\"C:\\Browser\\browser.exe\" -osint -url  " + a},
        {"bare placeholder loses the arguments after it", "browser.exe %1 --new-window",
         "browser.exe  " + a},
        {"no placeholder: kept whole", "C:\\b\\browser.exe", "C:\\b\\browser.exe " + a},
        {"quoted placeholder wins over an earlier bare one", "b.exe %1x \"%1\" y", "b.exe %1x  " + a},
        {"placeholder at the start", "\"%1\"", " " + a},
        {"empty command", "", " " + a},
        {"bare %1 glued to text", "b.exe /u=%1", "b.exe /u= " + a},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The result is an optional string, so each expected value is compared as a present line.
        EXPECT_EQ(BrowserCommandLine(c.registered, kAddress, IsLeadByteCp936), c.expected)
            << c.name;
    }
}

// The kept part ends before the placeholder that was found. The first and third calls differ only
// in whether 0xA2 counts as a lead byte.
TEST(BrowserCommandTest, QuotedSearchStepsOverDoubleByteCharacters) {
    // 0xA2 0x22 is one double-byte character whose trail byte looks like a quotation mark, so
    // the quoted search must not start a match there; the bare search still finds %1.
    const std::string hidden = "b.exe \xA2\"%1\" x";
    // The quoted search fails, the bare search finds %1 after the quotation mark, and the cut
    // keeps that mark: "b.exe \xA2\"" then " A".
    EXPECT_EQ(BrowserCommandLine(hidden, "A", IsLeadByteCp936), std::string("b.exe \xA2\" A"));
    // A real quoted placeholder after a double-byte character is found.
    const std::string path = "\"C:\\\xE4\xAF\\b.exe\" \"%1\" -x";
    // Here the double-byte pair comes before the placeholder, and the cut falls at the opening
    // quotation mark after "b.exe\" ".
    EXPECT_EQ(BrowserCommandLine(path, "A", IsLeadByteCp936),
              std::string("\"C:\\\xE4\xAF\\b.exe\"  A"));
    // With a rule that knows no lead bytes, the quoted search finds the hidden one.
    auto noLeadBytes = [](unsigned char) { return false; };
    // Now the quotation mark is a character of its own, so "\"%1\"" matches there and the cut
    // keeps only "b.exe \xA2".
    EXPECT_EQ(BrowserCommandLine(hidden, "A", noLeadBytes), std::string("b.exe \xA2 A"));
}

// Lengths are built from repeated letters so that only the counts matter.
TEST(BrowserCommandTest, NothingWhenACommandDoesNotFitItsBuffer) {
    struct Case {
        const char* name;
        std::size_t registeredLength;
        std::size_t placeholderAt;  // 0: none
        std::size_t addressLength;
        bool fits;
    };
    // Without a placeholder the line is the value, a blank and the address: 200 + 1 + 318 = 519
    // characters fit, while 200 + 1 + 319 are refused. The last case keeps 10 bytes before %1,
    // giving 10 + 1 + 250 = 261.
    const Case cases[] = {
        {"longest registry value", 259, 0, 10, true},
        {"registry value without room for its zero byte", 260, 0, 10, false},
        {"command line filling the buffer", 200, 0, 518 - 200, true},
        {"command line one byte too long", 200, 0, 519 - 200, false},
        {"a long cut command is measured after the cut", 259, 10, 250, true},
    };
    for (const auto& c : cases) {
        std::string registered(c.registeredLength, 'b');
        // replace keeps the length unchanged, so registeredLength is still the value's size;
        // position 0 is reserved to mean no placeholder.
        if (c.placeholderAt != 0) registered.replace(c.placeholderAt, 2, "%1");
        const auto line =
            BrowserCommandLine(registered, std::string(c.addressLength, 'a'), IsLeadByteCp936);
        EXPECT_EQ(line.has_value(), c.fits) << c.name;
        if (line) {
            // Every line that is returned leaves at least one byte of kCommandBufferSize unused.
            EXPECT_LT(line->size(), kCommandBufferSize) << c.name;
        }
    }
}

// Lead bytes run from 0x81 to 0xFE; both ends and the bytes just outside them are checked, and the
// quotation mark is never one.
TEST(BrowserCommandTest, LeadBytesOfCodePage936) {
    EXPECT_FALSE(IsLeadByteCp936(0x80));
    EXPECT_TRUE(IsLeadByteCp936(0x81));
    EXPECT_TRUE(IsLeadByteCp936(0xFE));
    EXPECT_FALSE(IsLeadByteCp936(0xFF));
    EXPECT_FALSE(IsLeadByteCp936('"'));
}

}  // namespace
}  // namespace platform
