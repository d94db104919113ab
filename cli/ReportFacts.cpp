/*
 * Turns a report that was just made into the facts a comparison needs: always the code, and the
 * register groups, hypervisor flag and vendor only when the processor's registers were read.
 */
#include "cli/ReportFacts.h"

#include "authcode/ProcessorSerialText.h"
#include "authcode/Hypervisor.h"

namespace cli {

ReportFacts FactsOfReport(const CodeReport& report) {
    ReportFacts facts;
    facts.code = report.steps.code;
    if (const auto& registers = report.steps.registers) {
        facts.groups = authcode::GroupsOfLeaves(*registers);
        facts.hypervisor = authcode::HypervisorReported(registers->leaf1);
        facts.hypervisorVendor = report.hypervisorVendor;
    }
    return facts;
}

}  // namespace cli
