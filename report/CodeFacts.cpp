/*
 * Copies a report's code into CodeFacts and, only when its registers were read, the register
 * groups, the hypervisor bit and the recorded vendor.
 */
#include "report/CodeFacts.h"

#include "authcode/Hypervisor.h"
#include "authcode/ProcessorSerialText.h"

namespace report {

CodeFacts FactsOfReport(const MachineReport& report) {
    CodeFacts facts;
    facts.code = report.steps.code;
    if (const auto& registers = report.steps.registers) {
        facts.groups = authcode::GroupsOfLeaves(*registers);
        facts.hypervisor = authcode::HypervisorReported(registers->leaf1);
        facts.hypervisorVendor = report.hypervisorVendor;
    }
    return facts;
}

}  // namespace report
