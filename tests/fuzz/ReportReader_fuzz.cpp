// The report reader on any bytes: never a crash, and whatever it accepts is a report the
// comparison and both renderings can take.
#include <cstdio>
#include <cstdlib>

#include "cli/JsonText.h"
#include "cli/ReportComparison.h"
#include "cli/ReportReader.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > cli::kMaxReportBytes) return 0;  // the file reader refuses these before parsing
    const std::string content(reinterpret_cast<const char*>(data), size);

    // The JSON layer alone: an error always says what is wrong.
    const cli::JsonParse json = cli::ParseJson(content);
    FUZZ_CHECK(json.value.has_value() == json.error.empty());

    const cli::ReportRead read = cli::ParseReport(content);
    FUZZ_CHECK(read.facts.has_value() == read.error.empty());
    if (!read.facts) return 0;

    const cli::ReportFacts& facts = *read.facts;
    FUZZ_CHECK(facts.code == "-" || facts.code.size() == 13);
    FUZZ_CHECK(!facts.hypervisorVendor ||
               (!facts.hypervisorVendor->empty() && facts.hypervisorVendor->size() <= 12));

    const cli::ReportComparison same = cli::CompareReports(facts, facts);
    FUZZ_CHECK(same.sameCode && same.changedGroups.empty());
    FUZZ_CHECK(same.flagsTurnedOn.empty() && same.flagsTurnedOff.empty());

    // Against a fixed machine: the renderings never fail, and the JSON one reads back.
    cli::ReportFacts machine;
    machine.code = "B9DCAE-342D52";
    machine.groups = authcode::RegisterGroups{0xBFEBFBFF, 0x000906EA, 0x0000ABCD, 0x0000001F};
    machine.hypervisor = false;
    const cli::ReportComparison comparison = cli::CompareReports(facts, machine);
    FUZZ_CHECK(!cli::ComparisonText(comparison, content.substr(0, 40)).empty());
    const cli::JsonParse rendered =
        cli::ParseJson(cli::ComparisonJson(comparison, content.substr(0, 40)));
    FUZZ_CHECK(rendered.value.has_value());
    return 0;
}
