/*
 * Gathers one reading of the processor registers and the code's steps into a CodeReport, then
 * renders it as a single JSON line. BuildCodeReport passes the reader and hash to
 * MachineAuthCodeSteps and reads leaf 0 and the hypervisor vendor alongside. ExplainJson only
 * reads the report it is given.
 */
#include "cli/CodeReport.h"

#include "authcode/FeatureFlags.h"
#include "authcode/HexText.h"
#include "authcode/Hypervisor.h"
#include "authcode/ProcessorFacts.h"
#include "authcode/SerialNumber.h"
#include "cli/JsonText.h"

namespace cli {

CodeReport BuildCodeReport(authcode::RegisterReader read, authcode::HashFunction hash,
                           const authcode::Text& digestService) {
    CodeReport report;
    report.steps = authcode::MachineAuthCodeSteps(read, hash);
    // The vendor is looked up only when the identification registers were read; otherwise it stays
    // empty.
    if (report.steps.registers) {
        report.hypervisorVendor =
            authcode::ReadHypervisorVendor(read, report.steps.registers->leaf1);
    }
    // Leaf 0's EAX is the highest leaf; a failed read leaves highestLeaf empty, which Leaf3Meaning
    // accepts.
    if (auto leaf0 = read(0, 0)) report.highestLeaf = leaf0->eax;
    report.digestService = digestService;
    return report;
}

std::string ExplainJson(const CodeReport& r) {
    const authcode::AuthCodeSteps& steps = r.steps;
    Json out;
    out["code"] = steps.code;
    out["processor_text"] = steps.processorText;
    // Without registers the same keys are still written, as null, so readers see one key set
    // either way.
    if (!steps.registers) {
        for (const char* key : {"groups", "signature", "leaf3", "hypervisor", "feature_flag_names",
                                "hypervisor_vendor"}) {
            out[key] = nullptr;
        }
    } else {
        const authcode::CpuidRegisters& leaf1 = steps.registers->leaf1;
        const authcode::RegisterGroups groups = authcode::GroupsOfLeaves(*steps.registers);
        const authcode::ProcessorSignature s = authcode::DecodeSignature(leaf1.eax);
        out["groups"] = Json::object();
        for (std::size_t g = 0; g < groups.size(); ++g) {
            // Each group is keyed by its kRegisterGroups entry, in the order GroupsOfLeaves
            // returns the groups.
            out["groups"][authcode::kRegisterGroups[g].key] = authcode::HexGroup(groups[g]);
        }
        out["signature"] = {{"family", s.family},
                            {"model", s.model},
                            {"stepping", s.stepping},
                            {"type", s.type},
                            {"type_name", authcode::ProcessorTypeName(s.type)}};
        out["leaf3"] = {{"zero", authcode::Leaf3IsZero(*steps.registers)},
                        {"serial_number_feature", authcode::SerialNumberFeature(leaf1.edx)},
                        {"meaning", authcode::Leaf3Meaning(*steps.registers, r.highestLeaf)}};
        out["hypervisor"] = authcode::HypervisorReported(leaf1);
        out["feature_flag_names"] = authcode::FeatureFlagNames(leaf1.edx);
        out["hypervisor_vendor"] = r.hypervisorVendor ? Json(*r.hypervisorVendor) : Json(nullptr);
    }
    out["suffix"] = authcode::kAuthCodeSuffix;
    out["digest_service"] = r.digestService;
    out["digest"] = steps.digest;
    return JsonLine(out);
}

}  // namespace cli
