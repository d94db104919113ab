/*
 * Checks CompareReports, which takes the facts read from an earlier report and from now, and the
 * two renderings built from its result. The comparison lists which of the four register groups
 * moved and which feature flag bits turned on or off, and it picks one likely cause.
 * ComparisonText turns this into wrapped English, and ComparisonJson turns it into an exact byte
 * sequence. The cause table also guards that every LikelyCause has a stable word and a
 * one-sentence explanation.
 */
#include "cli/ReportComparison.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "report/Json.h"

namespace cli {
namespace {

using namespace authcode;  // the register groups

using Groups = std::vector<std::size_t>;
using Bits = std::vector<unsigned>;

// The four groups in text order are feature flags (leaf 1 EDX), signature (leaf 1 EAX), leaf 3 EDX
// and leaf 3 ECX; both leaf 3 groups are zero here.
const RegisterGroups kExample{0xBFEBFBFF, 0x000906EA, 0x00000000, 0x00000000};

// Builds facts as a report reading yields them. Nullopt groups stand for a report where the
// processor could not be asked, and a nullopt hypervisor for one that did not record it; the
// vendor defaults to not given.
CodeFacts Facts(const char* code, std::optional<RegisterGroups> groups,
                std::optional<bool> hypervisor, std::optional<std::string> vendor = std::nullopt) {
    return CodeFacts{code, groups, hypervisor, vendor};
}

// Returns a copy of the groups, kExample by default, with one index replaced; nesting two calls
// changes two groups.
RegisterGroups With(std::size_t group, std::uint32_t value, RegisterGroups groups = kExample) {
    groups[group] = value;
    return groups;
}

// The rows also show the precedence the cause keeps. A hypervisor appearing outranks the signature
// change beside it, and a signature change outranks flag and leaf 3 changes when all four groups
// move. A flag change together with a leaf 3 change gives feature_flags_and_leaf3, while the row
// where bit 18 turns on beside a leaf 3 ECX change expects serial_number_switched.
TEST(ReportComparisonTest, NamesWhatMovedAndTheLikelyCause) {
    // clang-format off
    const struct {
        const char* name;
        CodeFacts then, now;
        bool sameCode;
        Groups changed;
        Bits on, off;
        const char* cause;  // the stable word scripts read
    } cases[] = {
        {"identical reports", Facts("AAAAAA-111111", kExample, false),
         Facts("AAAAAA-111111", kExample, false), true, {}, {}, {}, "unchanged"},
        {"feature flags alone, physical", Facts("AAAAAA-111111", kExample, false),
         Facts("BBBBBB-222222", With(kFeatureFlagsGroup, 0xBFEBFBF7), false), false,
         {kFeatureFlagsGroup}, {}, {3}, "feature_flags"},
        {"feature flags alone, virtual machine", Facts("AAAAAA-111111", kExample, true, "KVMKVMKVM"),
         Facts("BBBBBB-222222", With(kFeatureFlagsGroup, 0xBFEBFBFF & ~(1u << 26)), true, "KVMKVMKVM"),
         false, {kFeatureFlagsGroup}, {}, {26}, "feature_flags_in_virtual_machine"},
        {"several feature bits flipping both ways", Facts("AAAAAA-111111", kExample, true),
         Facts("BBBBBB-222222", With(kFeatureFlagsGroup, (0xBFEBFBFF ^ 0x06000009) | 0x00100400), true),
         false, {kFeatureFlagsGroup}, {10, 20}, {0, 3, 25, 26}, "feature_flags_in_virtual_machine"},
        {"feature flags under another hypervisor", Facts("AAAAAA-111111", kExample, true, "VMwareVMware"),
         Facts("BBBBBB-222222", With(kFeatureFlagsGroup, 0xAFEBFBFF), true, "KVMKVMKVM"), false,
         {kFeatureFlagsGroup}, {}, {28}, "other_hypervisor"},
        {"signature alone", Facts("AAAAAA-111111", kExample, false),
         Facts("BBBBBB-222222", With(kSignatureGroup, 0x000A0671), false), false, {kSignatureGroup},
         {}, {}, "signature_changed"},
        {"signature in a virtual machine", Facts("AAAAAA-111111", kExample, true),
         Facts("BBBBBB-222222", With(kSignatureGroup, 0x000A0671), true), false, {kSignatureGroup},
         {}, {}, "signature_changed_in_virtual_machine"},
        {"leaf 3 EDX alone", Facts("AAAAAA-111111", kExample, false),
         Facts("BBBBBB-222222", With(kLeaf3EdxGroup, 0xABCD), false), false, {kLeaf3EdxGroup}, {}, {},
         "leaf3"},
        {"leaf 3 ECX alone", Facts("AAAAAA-111111", kExample, false),
         Facts("BBBBBB-222222", With(kLeaf3EcxGroup, 0x1F), false), false, {kLeaf3EcxGroup}, {}, {},
         "leaf3"},
        {"serial number switched on", Facts("AAAAAA-111111", kExample, false),
         Facts("BBBBBB-222222", With(kLeaf3EcxGroup, 0x1F, With(kFeatureFlagsGroup, 0xBFEFFBFF)), false),
         false, {kFeatureFlagsGroup, kLeaf3EcxGroup}, {18}, {}, "serial_number_switched"},
        {"feature flags and leaf 3", Facts("AAAAAA-111111", kExample, false),
         Facts("BBBBBB-222222", With(kLeaf3EdxGroup, 1, With(kFeatureFlagsGroup, 0xBFEBFBFE)), false),
         false, {kFeatureFlagsGroup, kLeaf3EdxGroup}, {}, {0}, "feature_flags_and_leaf3"},
        {"every group", Facts("AAAAAA-111111", kExample, false),
         Facts("BBBBBB-222222", RegisterGroups{0xBFEBFBFE, 1, 2, 3}, false), false,
         {0, 1, 2, 3}, {}, {0}, "signature_changed"},
        {"a hypervisor appeared", Facts("AAAAAA-111111", kExample, false),
         Facts("BBBBBB-222222", With(kSignatureGroup, 0x000A0671), true, "KVMKVMKVM"), false,
         {kSignatureGroup}, {}, {}, "hypervisor_appeared"},
        {"a hypervisor went away", Facts("AAAAAA-111111", kExample, true, "Microsoft Hv"),
         Facts("BBBBBB-222222", With(kFeatureFlagsGroup, 0xBFEBFBFE), false), false,
         {kFeatureFlagsGroup}, {}, {0}, "hypervisor_gone"},
        {"processor text empty then", Facts("43B579-783834", std::nullopt, std::nullopt),
         Facts("BBBBBB-222222", kExample, false), false, {}, {}, {}, "no_processor_then"},
        {"processor text empty now", Facts("AAAAAA-111111", kExample, false),
         Facts("43B579-783834", std::nullopt, std::nullopt), false, {}, {}, {},
         "no_processor_now"},
        {"processor text empty then and now", Facts("43B579-783834", std::nullopt, std::nullopt),
         Facts("43B579-783834", std::nullopt, std::nullopt), true, {}, {}, {},
         "no_processor_then_or_now"},
        {"the digest service failed then", Facts("-", kExample, false),
         Facts("AAAAAA-111111", kExample, false), false, {}, {}, {}, "digest_failed"},
        {"an older report: hypervisor and vendor not recorded",
         Facts("AAAAAA-111111", kExample, std::nullopt),
         Facts("BBBBBB-222222", With(kFeatureFlagsGroup, 0xBFEBFBF7), true, "KVMKVMKVM"), false,
         {kFeatureFlagsGroup}, {}, {3}, "feature_flags_in_virtual_machine"},
        {"same processor, other code", Facts("AAAAAA-111111", kExample, false),
         Facts("BBBBBB-222222", kExample, false), false, {}, {}, {},
         "same_processor_other_code"},
    };
    // clang-format on
    for (const auto& c : cases) {
        const ReportComparison comparison = CompareReports(c.then, c.now);
        // sameCode follows the codes, not the cause: the row with no processor then and now has
        // one code on both sides and expects true, though its cause is not unchanged.
        EXPECT_EQ(comparison.sameCode, c.sameCode) << c.name;
        // The changed groups are listed in group order, and the list is empty whenever either side
        // has no groups, since nothing can be compared then.
        EXPECT_EQ(comparison.changedGroups, c.changed) << c.name;
        // In the several-bits row, XOR with 0x06000009 clears bits 0, 3, 25 and 26, which are all
        // set in 0xBFEBFBFF. OR with 0x00100400 then sets bits 10 and 20, which are both clear
        // there. So the expected lists are {10, 20} and {0, 3, 25, 26}, in ascending order.
        EXPECT_EQ(comparison.flagsTurnedOn, c.on) << c.name;
        EXPECT_EQ(comparison.flagsTurnedOff, c.off) << c.name;
        // A vendor that differs between the reports gives other_hypervisor. The row with no vendor
        // on either side, like the one whose earlier hypervisor is unknown, falls back to
        // feature_flags_in_virtual_machine.
        EXPECT_STREQ(LikelyCauseId(comparison.cause), c.cause) << c.name;

        // Both renderings end with the cause; the JSON one is valid JSON.
        const std::string text = ComparisonText(comparison, "earlier.json");
        // Only the sentence on the code is checked here; the next test pins the exact wording of
        // the rest.
        EXPECT_NE(text.find(c.sameCode ? "The code is the same." : "The code changed."),
                  std::string::npos)
            << text;
        // The JSON rendering must parse back, and its same_code, cause and count of changed groups
        // must agree with the comparison.
        const auto json = report::ParseJson(ComparisonJson(comparison, "earlier.json"));
        ASSERT_TRUE(json.value) << c.name;
        EXPECT_EQ(json.value->at("same_code"), c.sameCode) << c.name;
        EXPECT_EQ(json.value->at("cause"), c.cause) << c.name;
        EXPECT_EQ(json.value->at("changed_groups").size(), c.changed.size()) << c.name;
    }
}

// Pins the whole text for one case. Group numbers start at 1, and each moved group shows old ->
// new. A flag bit is named where a name is known (bit 3 as PSE) and shown as "bit N" otherwise. A
// signature move is decoded: 0x000A0671 gives family 6, model 0xA7 (167) from model 7 with
// extended model A, and stepping 1.
TEST(ReportComparisonTest, TextShowsEachMoveOldToNewDecoded) {
    const CodeFacts then = Facts("AAAAAA-111111", kExample, true, "KVMKVMKVM");
    // 0xBFEBFBF7 | 0x400 clears bit 3 of kExample's feature flags and sets bit 10, which prints as
    // BFEBFFF7.
    const CodeFacts now =
        Facts("BBBBBB-222222", RegisterGroups{0xBFEBFBF7 | 0x400, 0x000A0671, 0, 0}, false);
    const std::string text = ComparisonText(CompareReports(then, now), "old.json");
    EXPECT_EQ(text,
              "Compared with the earlier report old.json:\n"
              "Then: AAAAAA-111111  from BFEBFBFF-000906EA-00000000-00000000\n"
              "Now:  BBBBBB-222222  from BFEBFFF7-000A0671-00000000-00000000\n"
              "The code changed.\n"
              "  1  feature flags (leaf 1 EDX): BFEBFBFF -> BFEBFFF7\n"
              "       turned on: bit 10\n"
              "       turned off: PSE (bit 3)\n"
              "  2  signature (leaf 1 EAX): 000906EA -> 000A0671\n"
              "       family 6 -> 6, model 158 (0x9E) -> 167 (0xA7), stepping 10 -> 1\n"
              "Unchanged: leaf 3 EDX, leaf 3 ECX\n"
              "Hypervisor: then reported (\"KVMKVMKVM\"), now not reported.\n"
              "A hypervisor was reported then but is not now: the earlier code\n"
              "came from a virtual machine, this one from the processor itself.\n");
}

// With no groups then, the Then line names the suffix as the code's source and the hypervisor line
// calls the earlier state unknown. A now-side hypervisor with no vendor is described as reported
// with no vendor signature.
TEST(ReportComparisonTest, TextSaysWhereTheProcessorCouldNotBeAsked) {
    const CodeFacts then = Facts("43B579-783834", std::nullopt, std::nullopt);
    const CodeFacts now = Facts("AAAAAA-111111", kExample, true, std::nullopt);
    const std::string text = ComparisonText(CompareReports(then, now), "old.json");
    EXPECT_NE(
        text.find(
            "Then: 43B579-783834  from the suffix alone (the processor could not be asked)\n"),
        std::string::npos)
        << text;
    // A sentence wider than the terminal wraps like the cause below it.
    EXPECT_NE(text.find("Hypervisor: then unknown (the processor could not be asked),\n"
                        "now reported (no vendor signature).\n"),
              std::string::npos)
        << text;
    // No Unchanged line is written when one side has no groups to compare.
    EXPECT_EQ(text.find("Unchanged"), std::string::npos) << text;
}

// The words are documented as stable: each cause keeps its own, as docs/using.md lists them.
TEST(ReportComparisonTest, EveryCauseHasItsDocumentedWordAndOneSentence) {
    // clang-format off
    const struct {
        LikelyCause cause;
        const char* word;
    } cases[] = {
        {LikelyCause::Unchanged, "unchanged"},
        {LikelyCause::DigestFailed, "digest_failed"},
        {LikelyCause::NoProcessorThenOrNow, "no_processor_then_or_now"},
        {LikelyCause::NoProcessorThen, "no_processor_then"},
        {LikelyCause::NoProcessorNow, "no_processor_now"},
        {LikelyCause::SameProcessorOtherCode, "same_processor_other_code"},
        {LikelyCause::HypervisorAppeared, "hypervisor_appeared"},
        {LikelyCause::HypervisorGone, "hypervisor_gone"},
        {LikelyCause::SignatureChanged, "signature_changed"},
        {LikelyCause::SignatureChangedInVirtualMachine, "signature_changed_in_virtual_machine"},
        {LikelyCause::SerialNumberSwitched, "serial_number_switched"},
        {LikelyCause::OtherHypervisor, "other_hypervisor"},
        {LikelyCause::FeatureFlagsInVirtualMachine, "feature_flags_in_virtual_machine"},
        {LikelyCause::FeatureFlags, "feature_flags"},
        {LikelyCause::Leaf3, "leaf3"},
        {LikelyCause::FeatureFlagsAndLeaf3, "feature_flags_and_leaf3"},
    };
    // clang-format on
    // Every cause stands in the table: a new one needs its word documented and added here.
    for (std::size_t i = 0; i < static_cast<std::size_t>(LikelyCause::Count); ++i) {
        // The loop casts every value below LikelyCause::Count, so the enum must keep its values
        // dense from zero for each cause to be reached.
        const auto cause = static_cast<LikelyCause>(i);
        const auto row = std::find_if(std::begin(cases), std::end(cases),
                                      [&](const auto& c) { return c.cause == cause; });
        ASSERT_NE(row, std::end(cases)) << "cause " << i << " has no word in this table";
        EXPECT_STREQ(LikelyCauseId(cause), row->word);
        // Each explanation must be a single sentence ending in a full stop; a ". " inside it would
        // mean two sentences.
        const std::string sentence = LikelyCauseSentence(cause);
        ASSERT_FALSE(sentence.empty()) << row->word;
        EXPECT_EQ(sentence.back(), '.') << row->word << ": " << sentence;
        EXPECT_EQ(sentence.find(". "), std::string::npos) << row->word << ": " << sentence;
    }
    // Equal sizes, together with one row found for each cause, mean no cause has two rows and no
    // row names a value outside the enum.
    EXPECT_EQ(std::size(cases), static_cast<std::size_t>(LikelyCause::Count))
        << "a row for no cause";
}

}  // namespace
}  // namespace cli

namespace cli {
namespace {

// The bytes of --compare --json as earlier versions wrote them; the file name as given, escaped.
TEST(ReportComparisonTest, JsonIsWrittenByteForByteAsBefore) {
    // clang-format off
    const struct {
        const char* name;
        CodeFacts then, now;
        const char* file;
        // The exact expected bytes, final newline included. The file name's quotes and backslash
        // come out escaped, and null stands for an unknown hypervisor or vendor. The no-processor
        // case writes null groups and signature but empty flag lists.
        const char* json;
    } cases[] = {
        {"flags and signature moved, hypervisor gone", Facts("AAAAAA-111111", kExample, true, "KVMKVMKVM"),
         Facts("BBBBBB-222222", RegisterGroups{0xBFEBFBF7 | 0x400, 0x000A0671, 0, 0}, false),
         "old \"report\"\\.json",
         R"({"file":"old \"report\"\\.json","same_code":false,"then":{"code":"AAAAAA-111111",)"
         R"("processor_text":"BFEBFBFF-000906EA-00000000-00000000","hypervisor":true,)"
         R"("hypervisor_vendor":"KVMKVMKVM"},"now":{"code":"BBBBBB-222222",)"
         R"("processor_text":"BFEBFFF7-000A0671-00000000-00000000","hypervisor":false,)"
         R"("hypervisor_vendor":null},"changed_groups":[{"group":"feature_flags","then":"BFEBFBFF",)"
         R"("now":"BFEBFFF7"},{"group":"signature","then":"000906EA","now":"000A0671"}],)"
         R"("signature":{"then":{"family":6,"model":158,"stepping":10,"type":0},"now":{"family":6,)"
         R"("model":167,"stepping":1,"type":0}},"feature_flags_turned_on":[{"bit":10,)"
         R"("name":"bit 10"}],"feature_flags_turned_off":[{"bit":3,"name":"PSE"}],)"
         R"("cause":"hypervisor_gone",)"
         R"("likely_cause":"A hypervisor was reported then but is not now: the earlier code came from a virtual machine,)"
         R"( this one from the processor itself."})" "\n"},
        {"unchanged, an older report", Facts("AAAAAA-111111", kExample, std::nullopt),
         Facts("AAAAAA-111111", kExample, false), "registered.json",
         R"({"file":"registered.json","same_code":true,"then":{"code":"AAAAAA-111111",)"
         R"("processor_text":"BFEBFBFF-000906EA-00000000-00000000","hypervisor":null,)"
         R"("hypervisor_vendor":null},"now":{"code":"AAAAAA-111111",)"
         R"("processor_text":"BFEBFBFF-000906EA-00000000-00000000","hypervisor":false,)"
         R"("hypervisor_vendor":null},"changed_groups":[],"signature":{"then":{"family":6,)"
         R"("model":158,"stepping":10,"type":0},"now":{"family":6,"model":158,"stepping":10,)"
         R"("type":0}},"feature_flags_turned_on":[],"feature_flags_turned_off":[],)"
         R"("cause":"unchanged","likely_cause":"Nothing that enters the code changed."})" "\n"},
        {"no processor then", Facts("43B579-783834", std::nullopt, std::nullopt),
         Facts("BBBBBB-222222", kExample, true, "Microsoft Hv"), "r.json",
         R"({"file":"r.json","same_code":false,"then":{"code":"43B579-783834","processor_text":"",)"
         R"("hypervisor":null,"hypervisor_vendor":null},"now":{"code":"BBBBBB-222222",)"
         R"("processor_text":"BFEBFBFF-000906EA-00000000-00000000","hypervisor":true,)"
         R"("hypervisor_vendor":"Microsoft Hv"},"changed_groups":null,"signature":null,)"
         R"("feature_flags_turned_on":[],"feature_flags_turned_off":[],"cause":"no_processor_then",)"
         R"("likely_cause":"The processor could not be asked when the earlier report was made,)"
         R"( so that code came from the suffix alone."})" "\n"},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Compared as whole strings, so any change to key order, spacing, escaping or number
        // format fails this test.
        EXPECT_EQ(ComparisonJson(CompareReports(c.then, c.now), c.file), c.json) << c.name;
    }
}

}  // namespace
}  // namespace cli
