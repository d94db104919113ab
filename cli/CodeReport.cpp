#include "cli/CodeReport.h"

#include "authcode/ProcessorFacts.h"
#include "authcode/Translatable.h"
#include "cli/FeatureFlags.h"
#include "cli/Hypervisor.h"
#include "cli/JsonText.h"

namespace cli {

using authcode::TrLater;

bool Leaf3IsZero(const authcode::SerialRegisters& registers) {
    return registers.leaf3.edx == 0 && registers.leaf3.ecx == 0;
}

const char* Leaf3Meaning(const authcode::SerialRegisters& registers,
                         std::optional<std::uint32_t> highestLeaf) {
    if (Leaf3IsZero(registers)) return TrLater("zero: no serial number, the usual case");
    if (authcode::SerialNumberFeature(registers.leaf1.edx)) {
        return TrLater("looks like a processor serial number (the processor reports the feature)");
    }
    if (highestLeaf && *highestLeaf < 3) {
        return TrLater("not a serial number: leaf 3 lies beyond the highest leaf, so the processor "
                       "repeats another leaf's values");
    }
    return TrLater("not a serial number: the processor does not report the serial-number feature");
}

CodeReport BuildCodeReport(authcode::RegisterReader read, authcode::HashFunction hash,
                           const authcode::Text& digestService) {
    CodeReport report;
    report.steps = authcode::MachineAuthCodeSteps(read, hash);
    if (report.steps.registers) {
        report.hypervisorVendor = ReadHypervisorVendor(read, report.steps.registers->leaf1);
    }
    if (auto leaf0 = read(0, 0)) report.highestLeaf = leaf0->eax;
    report.digestService = digestService;
    return report;
}

std::string ExplainJson(const CodeReport& r) {
    const authcode::AuthCodeSteps& steps = r.steps;
    Json out;
    out["code"] = steps.code;
    out["processor_text"] = steps.processorText;
    if (!steps.registers) {
        for (const char* key : {"groups", "signature", "leaf3", "hypervisor", "feature_flag_names",
                                "hypervisor_vendor"}) {
            out[key] = nullptr;
        }
    } else {
        const platform::CpuidRegisters& leaf1 = steps.registers->leaf1;
        const authcode::RegisterGroups groups = authcode::GroupsOfLeaves(*steps.registers);
        const authcode::ProcessorSignature s = authcode::DecodeSignature(leaf1.eax);
        out["groups"] = Json::object();
        for (std::size_t g = 0; g < groups.size(); ++g) {
            out["groups"][authcode::kRegisterGroups[g].key] = authcode::HexGroup(groups[g]);
        }
        out["signature"] = {{"family", s.family},
                            {"model", s.model},
                            {"stepping", s.stepping},
                            {"type", s.type},
                            {"type_name", authcode::ProcessorTypeName(s.type)}};
        out["leaf3"] = {{"zero", Leaf3IsZero(*steps.registers)},
                        {"serial_number_feature", authcode::SerialNumberFeature(leaf1.edx)},
                        {"meaning", Leaf3Meaning(*steps.registers, r.highestLeaf)}};
        out["hypervisor"] = HypervisorReported(leaf1);
        out["feature_flag_names"] = FeatureFlagNames(leaf1.edx);
        out["hypervisor_vendor"] = r.hypervisorVendor ? Json(*r.hypervisorVendor) : Json(nullptr);
    }
    out["suffix"] = authcode::kAuthCodeSuffix;
    out["digest_service"] = r.digestService;
    out["digest"] = steps.digest;
    return JsonLine(out);
}

}  // namespace cli
