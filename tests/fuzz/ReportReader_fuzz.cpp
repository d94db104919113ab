// The report reader on any bytes: never a crash, and whatever it accepts is a report the
// comparison and both renderings can take.
#include <cstdio>
#include <cstdlib>

#include "cli/ReportComparison.h"
#include "platform/BuiltinDigestService.h"
#include "report/Json.h"
#include "report/ReportKeys.h"
#include "report/ReportReader.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > report::kMaxReportBytes) return 0;  // the file reader refuses these before parsing
    const std::string content(reinterpret_cast<const char*>(data), size);

    // The JSON layer alone: an error always says what is wrong.
    const report::JsonParse json = report::ParseJson(content);
    FUZZ_CHECK(json.value.has_value() == (json.fault.kind == report::JsonFaultKind::None));

    const report::ParsedReport read = report::ParseReport(content, platform::BuiltinHashBytes);
    FUZZ_CHECK(read.facts.has_value() == (read.fault.kind == report::ReportFaultKind::None));
    if (!read.facts) return 0;

    const report::CodeFacts& facts = *read.facts;
    FUZZ_CHECK(facts.code == "-" || facts.code.size() == 13);
    FUZZ_CHECK(!facts.hypervisorVendor ||
               (!facts.hypervisorVendor->empty() && facts.hypervisorVendor->size() <= 12));

    const cli::ReportComparison same = cli::CompareReports(facts, facts);
    FUZZ_CHECK(same.sameCode && same.changedGroups.empty());
    FUZZ_CHECK(same.flagsTurnedOn.empty() && same.flagsTurnedOff.empty());

    // Against a fixed machine: the renderings never fail, and the JSON one reads back.
    report::CodeFacts machine;
    machine.code = "B9DCAE-342D52";
    machine.groups = authcode::RegisterGroups{0xBFEBFBFF, 0x000906EA, 0x0000ABCD, 0x0000001F};
    machine.hypervisor = false;
    const cli::ReportComparison comparison = cli::CompareReports(facts, machine);
    FUZZ_CHECK(!cli::ComparisonText(comparison, content.substr(0, 40)).empty());
    const report::JsonParse rendered =
        report::ParseJson(cli::ComparisonJson(comparison, content.substr(0, 40)));
    FUZZ_CHECK(rendered.value.has_value());
    return 0;
}
