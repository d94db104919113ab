/*
 * Builds one machine report from a register reader and a digest function, and writes it as one
 * JSON line whose keys and values come from the shared key table.
 */
#include "report/MachineReport.h"

#include "authcode/Hypervisor.h"
#include "report/Json.h"
#include "report/ReportKeys.h"

namespace report {

MachineReport BuildMachineReport(authcode::RegisterReader read, authcode::HashFunction hash,
                                 const authcode::Text& digestService) {
    MachineReport report;
    report.steps = authcode::MachineAuthCodeSteps(read, hash);
    if (report.steps.registers) {
        report.hypervisorVendor =
            authcode::ReadHypervisorVendor(read, report.steps.registers->leaf1);
    }
    // Leaf 0 is read on its own, whether or not the other registers were read; values::Leaf3 hands
    // its eax on as the highest leaf.
    if (auto leaf0 = read(0, 0)) report.highestLeaf = leaf0->eax;
    report.digestService = digestService;
    return report;
}

std::string MachineReportJson(const MachineReport& report) {
    Json out;
    for (const ReportKey& key : kReportKeys) {
        // Without registers a Processor key is written as null, so its value function, which
        // dereferences the registers, is never called.
        const bool unknown = key.part == KeyPart::Processor && !report.steps.registers;
        out[key.name] = unknown ? Json(nullptr) : key.value(report);
    }
    return JsonLine(out);
}

}  // namespace report
