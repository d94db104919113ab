/*
 * Checks ParseReport, which reads a saved report into CodeFacts or into a fault that
 * ReportFaultText puts into words. It also checks ReadReportFile, which adds opening the file and
 * a size limit. Parse binds the built-in hash, so the reader recomputes the code from the
 * processor text and refuses a report whose code does not match. Accepted inputs cover reports
 * with fewer or extra keys, CRLF lines, a byte-order mark and both UTF-16 byte orders.
 */
#include "report/ReportReader.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>

#include "cli/ReportFaultText.h"
#include "cli/ReportFile.h"
#include "platform/BuiltinDigestService.h"

namespace report {
namespace {

using namespace authcode;  // the register groups

// Every test parses with the built-in hash function, which the reader uses to recompute the code
// from the processor text.
ParsedReport Parse(std::string_view content) {
    return ParseReport(content, platform::BuiltinHashBytes);
}

// A report as this version writes it, with the processor text of the register example.
const std::string kReport =
    R"({"code":"B9DCAE-342D52","processor_text":"BFEBFBFF-000906EA-0000ABCD-0000001F",)"
    R"("groups":{"feature_flags":"BFEBFBFF","signature":"000906EA","leaf3_edx":"0000ABCD","leaf3_ecx":"0000001F"},)"
    R"("signature":{"family":6,"model":158,"stepping":10,"type":0,"type_name":"original OEM processor"},)"
    R"("leaf3":{"zero":false,"serial_number_feature":false,"meaning":"not a serial number"},)"
    R"("hypervisor":true,"feature_flag_names":["FPU","VME"],"hypervisor_vendor":"KVMKVMKVM",)"
    R"("suffix":"826194","digest_service":"system library libcrypto.so.3",)"
    R"("digest":"62D3E045B9DCAE06E4342D5251BE66F7"})";

// The same report as the first versions wrote it: without the two newer keys.
const std::string kOlderReport =
    R"({"code":"B9DCAE-342D52","processor_text":"BFEBFBFF-000906EA-0000ABCD-0000001F",)"
    R"("groups":{"feature_flags":"BFEBFBFF","signature":"000906EA","leaf3_edx":"0000ABCD","leaf3_ecx":"0000001F"},)"
    R"("signature":{"family":6,"model":158,"stepping":10,"type":0,"type_name":"original OEM processor"},)"
    R"("leaf3":{"zero":false,"serial_number_feature":false,"meaning":"not a serial number"},)"
    R"("hypervisor":false,"suffix":"826194","digest_service":"built-in MD5",)"
    R"("digest":"62D3E045B9DCAE06E4342D5251BE66F7"})";

// Where the processor could not be asked.
const std::string kNoProcessorReport =
    R"({"code":"43B579-783834","processor_text":"","groups":null,"signature":null,"leaf3":null,)"
    R"("hypervisor":null,"feature_flag_names":null,"hypervisor_vendor":null,"suffix":"826194",)"
    R"("digest_service":"built-in MD5","digest":"22041B9C43B5793B4478383477B4C4A6"})";

// These are the register groups that kReport's processor text spells, in text order; every
// accepted row with a processor text expects exactly these.
const RegisterGroups kExampleGroups{0xBFEBFBFF, 0x000906EA, 0x0000ABCD, 0x0000001F};

// kReport with the first occurrence of `from` replaced by `to`.
std::string Edited(const std::string& from, const std::string& to,
                   const std::string& report = kReport) {
    // Edits the report passed in, kReport by default. A `from` that is not found records a test
    // failure, and the copy is then returned unedited.
    std::string out = report;
    const auto at = out.find(from);
    if (at == std::string::npos)
        ADD_FAILURE() << "no '" << from << "' in the report";
    else
        out.replace(at, from.size(), to);
    return out;
}

// Each row must parse to the listed code, groups, hypervisor and vendor. A report without the
// hypervisor vendor key yields a nullopt vendor. A report holding only the code and the processor
// text still yields groups, derived from the text.
TEST(ReportReaderTest, ReadsThisVersionsReportsAndOlderOnes) {
    // clang-format off
    const struct {
        const char* name;
        std::string content;
        const char* code;
        std::optional<RegisterGroups> groups;
        std::optional<bool> hypervisor;
        std::optional<std::string> vendor;
    } cases[] = {
        {"this version", kReport, "B9DCAE-342D52", kExampleGroups, true, "KVMKVMKVM"},
        {"an older version without the newer keys", kOlderReport, "B9DCAE-342D52", kExampleGroups,
         false, std::nullopt},
        {"the processor could not be asked", kNoProcessorReport, "43B579-783834", std::nullopt,
         std::nullopt, std::nullopt},
        {"the digest service failed", Edited("\"B9DCAE-342D52\"", "\"-\""), "-", kExampleGroups,
         true, "KVMKVMKVM"},
        {"only the two keys it cannot do without",
         R"({"code":"B9DCAE-342D52","processor_text":"BFEBFBFF-000906EA-0000ABCD-0000001F"})",
         "B9DCAE-342D52", kExampleGroups, std::nullopt, std::nullopt},
        {"keys of a later version are passed over", Edited("{\"code\"", "{\"later\":[{}],\"code\""),
         "B9DCAE-342D52", kExampleGroups, true, "KVMKVMKVM"},
        {"pretty-printed with CRLF lines", Edited(",\"processor_text\"", ",\r\n  \"processor_text\"") + "\r\n",
         "B9DCAE-342D52", kExampleGroups, true, "KVMKVMKVM"},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + kReport, "B9DCAE-342D52", kExampleGroups,
         true, "KVMKVMKVM"},
        {"UTF-16 as a Windows shell redirects it", [] {
             // Little-endian UTF-16: the FF FE mark, then each byte of the ASCII report followed
             // by a zero byte.
             std::string wide = "\xFF\xFE";
             for (char c : kReport) wide += std::string{c, '\0'};
             return wide;
         }(), "B9DCAE-342D52", kExampleGroups, true, "KVMKVMKVM"},
        {"UTF-16 big-endian", [] {
             // Big-endian UTF-16 puts the zero byte first after the FE FF mark; using kOlderReport
             // here also checks that decoding keeps the defaults for missing keys.
             std::string wide = "\xFE\xFF";
             for (char c : kOlderReport) wide += std::string{'\0', c};
             return wide;
         }(), "B9DCAE-342D52", kExampleGroups, false, std::nullopt},
    };
    // clang-format on
    for (const auto& c : cases) {
        const ParsedReport read = Parse(c.content);
        // The ASSERT ends the whole test at the first row that fails, printing the fault text
        // before the facts would be dereferenced.
        ASSERT_TRUE(read.facts) << c.name << ": " << cli::ReportFaultText(read.fault);
        EXPECT_EQ(read.facts->code, c.code) << c.name;
        EXPECT_EQ(read.facts->groups, c.groups) << c.name;
        EXPECT_EQ(read.facts->hypervisor, c.hypervisor) << c.name;
        EXPECT_EQ(read.facts->hypervisorVendor, c.vendor) << c.name;
    }
}

// Each row must be refused with no facts, and its fault text must contain the listed fragment, so
// these rows pin the wording users see. Byte positions in the messages count from 1, as the rows
// for a leading letter and a zero byte expect byte 1.
TEST(ReportReaderTest, AnythingElseIsRefusedWithWhatIsWrong) {
    // clang-format off
    const struct {
        const char* name;
        std::string content;
        const char* error;
    } cases[] = {
        {"empty", "", "is empty"},
        {"blank lines only", " \r\n\t\n", "is empty"},
        {"truncated", kReport.substr(0, 120), "is not JSON: the text ends in the middle of a value"},
        {"cut after the last brace's line", kReport.substr(0, kReport.size() - 1), "ends in the middle"},
        {"not JSON", "Authentication code: B9DCAE-342D52\n", "is not JSON at byte 1: unexpected 'A'"},
        {"the --explain text saved by mistake", "Processor identification text: BFEBFBFF", "is not JSON"},
        {"two reports in one file", kReport + "\n" + kReport, "more text follows the JSON value"},
        {"a zero byte", std::string("\0", 1), "is not JSON at byte 1: unexpected '0x00'"},
        {"a list", "[\"B9DCAE-342D52\"]", "not a report of 'authcode-cli --json': it holds a list, not an object"},
        {"a bare text", "\"B9DCAE-342D52\"", "it holds a text, not an object"},
        {"JSON of another shape", R"({"name":"x","version":2})", "it has no \"code\""},
        {"no processor text", R"({"code":"B9DCAE-342D52"})", "it has no \"processor_text\""},
        {"code as a number", Edited("\"B9DCAE-342D52\"", "5"), "\"code\" is a number where a text belongs"},
        {"code null", Edited("\"B9DCAE-342D52\"", "null"), "\"code\" is null where a text belongs"},
        {"processor text as a list", Edited("\"BFEBFBFF-000906EA-0000ABCD-0000001F\"", "[]"),
         "\"processor_text\" is a list where a text belongs"},
        {"groups as a text", Edited("{\"feature_flags\"", "\"x\",\"old\":{\"feature_flags\""),
         "\"groups\" is a text where an object or null belongs"},
        {"hypervisor as a text", Edited("\"hypervisor\":true", "\"hypervisor\":\"yes\""),
         "\"hypervisor\" is a text where true or false or null belongs"},
        {"names as an object", Edited("[\"FPU\",\"VME\"]", "{}"),
         "\"feature_flag_names\" is an object where a list or null belongs"},
        {"vendor as a number", Edited("\"KVMKVMKVM\"", "1"),
         "\"hypervisor_vendor\" is a number where a text or null belongs"},
        {"digest as a boolean", Edited("\"62D3E045B9DCAE06E4342D5251BE66F7\"", "false"),
         "\"digest\" is true or false where a text belongs"},
        {"code of the wrong form", Edited("B9DCAE-342D52", "b9dcae-342d52"), "\"code\" is not an authentication code"},
        {"code too long", Edited("B9DCAE-342D52", "B9DCAE-342D521"), "\"code\" is not an authentication code"},
        {"code with a zero byte", Edited("B9DCAE-342D52", "B9DCAE\\u0000342D52"), "\"code\" is not an authentication code"},
        {"processor text cut short", Edited("-0000001F\",\"groups", "-000001F\",\"groups"),
         "\"processor_text\" is not four groups of eight hexadecimal digits"},
        {"processor text with lower case", Edited("\"BFEBFBFF-", "\"bfebfbff-"),
         "\"processor_text\" is not four groups"},
        {"groups disagree with the text", Edited("\"signature\":\"000906EA\"", "\"signature\":\"000906EB\""),
         "\"groups\" disagrees with \"processor_text\""},
        {"groups lack one", Edited(",\"leaf3_ecx\":\"0000001F\"", ""), "\"groups\" disagrees"},
        {"groups without a processor text", Edited("\"groups\":null", "\"groups\":{}", kNoProcessorReport),
         "\"groups\" disagrees"},
        {"another suffix", Edited("\"826194\"", "\"123456\""), "\"suffix\" is not 826194"},
        // One register group edited in the text and the groups alike, the code kept: the edit
        // that agrees with itself everywhere but in the code.
        {"a group edited, its code kept",
         Edited("\"signature\":\"000906EA\"", "\"signature\":\"000906EB\"",
                Edited("BFEBFBFF-000906EA-", "BFEBFBFF-000906EB-")),
         "was edited or damaged: its \"code\" is B9DCAE-342D52, but its \"processor_text\" gives "},
        {"another machine's code", Edited("B9DCAE-342D52", "43B579-783834"),
         "its \"code\" is 43B579-783834, but its \"processor_text\" gives B9DCAE-342D52"},
        {"a code where the processor could not be asked", Edited("43B579-783834", "B9DCAE-342D52", kNoProcessorReport),
         "its \"code\" is B9DCAE-342D52, but its \"processor_text\" gives 43B579-783834"},
        {"vendor too long", Edited("\"KVMKVMKVM\"", "\"KVMKVMKVMKVMK\""), "\"hypervisor_vendor\" is not one to twelve"},
        {"vendor with an escape sequence", Edited("\"KVMKVMKVM\"", "\"\\u001b[2J\""),
         "\"hypervisor_vendor\" is not one to twelve printable characters"},
        {"vendor empty", Edited("\"KVMKVMKVM\"", "\"\""), "\"hypervisor_vendor\" is not one to twelve"},
        {"UTF-16 cut in a character", std::string("\xFF\xFE{\0\"", 5), "is UTF-16 text that is cut short or damaged"},
        {"UTF-16 with a lone surrogate", std::string("\xFF\xFE\x00\xD8{\0", 6), "is UTF-16 text that is cut short"},
    };
    // clang-format on
    for (const auto& c : cases) {
        const ParsedReport read = Parse(c.content);
        EXPECT_FALSE(read.facts) << c.name;
        const std::string error = cli::ReportFaultText(read.fault);
        // Matching is by substring, so the wording around a fragment may vary, such as the code
        // the processor text gives in a mismatch.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
}

// Writes real files for ReadReportFile; each test gets its own path, and TearDown removes the file
// even after a failed check.
class ReportFile : public ::testing::Test {
protected:
    void TearDown() override { std::remove(path.c_str()); }
    // Binary mode keeps the bytes as given, so the blank padding counts byte for byte against the
    // size limit.
    void Write(const std::string& content) { std::ofstream(path, std::ios::binary) << content; }
    // A file of each test's own: ctest runs the tests side by side, and the memcheck run runs
    // this whole program beside them.
    const std::string path = ::testing::TempDir() + "authcode-report-" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
                             std::to_string(getpid()) + ".json";
};

TEST_F(ReportFile, ReadsAReportFromItsFile) {
    Write(kReport);
    const cli::ReportFile read = cli::ReadReportFile(path);
    // The facts are checked first because the next line dereferences them, and the message shows
    // why reading failed.
    ASSERT_TRUE(read.facts) << read.error;
    EXPECT_EQ(read.facts->code, "B9DCAE-342D52");
}

// Pads kReport with blanks to land exactly at kMaxReportBytes, one byte over, and five times over.
// The parser accepts the trailing blanks, as the row at the limit shows, so only the size decides
// these rows.
TEST_F(ReportFile, MissingHugeAndUnreadableFilesAreRefused) {
    const struct {
        const char* name;
        std::size_t size;  // of blanks after a report; SIZE_MAX: no file at all
        const char* error;
    } cases[] = {
        {"missing", SIZE_MAX, "cannot be opened: "},
        {"at the limit", kMaxReportBytes - kReport.size(), nullptr},
        {"one byte over the limit", kMaxReportBytes - kReport.size() + 1, "is larger than 64 KiB"},
        {"far over it", 5 * kMaxReportBytes, "is larger than 64 KiB"},
    };
    for (const auto& c : cases) {
        // Each row first removes the previous row's file, so the missing row finds no file at all.
        std::remove(path.c_str());
        if (c.size != SIZE_MAX) Write(kReport + std::string(c.size, ' '));
        const cli::ReportFile read = cli::ReadReportFile(path);
        // A null error marks the one row that must be read successfully.
        if (!c.error) {
            EXPECT_TRUE(read.facts) << c.name << ": " << read.error;
            continue;
        }
        EXPECT_FALSE(read.facts) << c.name;
        EXPECT_NE(read.error.find(c.error), std::string::npos) << c.name << ": " << read.error;
    }
}

}  // namespace
}  // namespace report
