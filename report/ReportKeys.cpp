/*
 * Holds the writer's value function for each report key and turns the key table into the JSON
 * shared with the controller. Every Processor-part function dereferences report.steps.registers
 * without checking, so it relies on MachineReportJson writing null instead of calling it when
 * there are no registers. The Code and Digest functions read only the report's text fields and
 * constants.
 */
#include "report/ReportKeys.h"

#include "authcode/FeatureFlags.h"
#include "authcode/HexText.h"
#include "authcode/Hypervisor.h"
#include "authcode/MachineAuthCode.h"
#include "authcode/ProcessorFacts.h"
#include "authcode/SerialNumber.h"
#include "report/Json.h"
#include "report/MachineReport.h"

namespace report {

namespace values {

namespace {

// Only for Processor-part values: the registers must be present.
const authcode::CpuidRegisters& Leaf1(const MachineReport& report) {
    return report.steps.registers->leaf1;
}

}  // namespace

Json Code(const MachineReport& report) { return report.steps.code; }

Json ProcessorText(const MachineReport& report) { return report.steps.processorText; }

Json Groups(const MachineReport& report) {
    // Each group is written as hex under the key at the same index of kRegisterGroups, so the
    // groups and that table are walked by one shared index and must keep the same order.
    const authcode::RegisterGroups groups = authcode::GroupsOfLeaves(*report.steps.registers);
    Json out = Json::object();
    for (std::size_t g = 0; g < groups.size(); ++g) {
        out[authcode::kRegisterGroups[g].key] = authcode::HexGroup(groups[g]);
    }
    return out;
}

Json Signature(const MachineReport& report) {
    const authcode::ProcessorSignature s = authcode::DecodeSignature(Leaf1(report).eax);
    return {{"family", s.family},
            {"model", s.model},
            {"stepping", s.stepping},
            {"type", s.type},
            {"type_name", authcode::ProcessorTypeName(s.type)}};
}

Json Leaf3(const MachineReport& report) {
    const authcode::SerialRegisters& registers = *report.steps.registers;
    // highestLeaf is empty where leaf 0 could not be read; Leaf3Meaning receives it as it is.
    return {{"zero", authcode::Leaf3IsZero(registers)},
            {"serial_number_feature", authcode::SerialNumberFeature(Leaf1(report).edx)},
            {"meaning", authcode::Leaf3Meaning(registers, report.highestLeaf)}};
}

Json Hypervisor(const MachineReport& report) { return authcode::HypervisorReported(Leaf1(report)); }

Json FeatureFlagNames(const MachineReport& report) {
    return authcode::FeatureFlagNames(Leaf1(report).edx);
}

Json HypervisorVendor(const MachineReport& report) {
    return report.hypervisorVendor ? Json(*report.hypervisorVendor) : Json(nullptr);
}

// A constant, written the same whatever the report holds.
Json Suffix(const MachineReport&) { return authcode::kAuthCodeSuffix; }

Json DigestService(const MachineReport& report) { return report.digestService; }

Json Digest(const MachineReport& report) { return report.steps.digest; }

}  // namespace values

Json KeyTable() {
    Json keys = Json::array();
    // One entry per key, in kReportKeys order: its name, JSON's name of its kind, whether it may
    // be null and whether it is required.
    for (const ReportKey& key : kReportKeys) {
        keys.push_back({{"name", key.name},
                        {"type", JsonTypeName(key.kind)},
                        {"nullable", MayBeNull(key)},
                        {"required", key.required}});
    }
    // The group keys, in table order, let the controller check a report's groups object the way
    // GroupsAgree does.
    Json groupKeys = Json::array();
    for (const auto& group : authcode::kRegisterGroups) groupKeys.push_back(group.key);
    return {{"keys", std::move(keys)},
            {"group_keys", std::move(groupKeys)},
            {"suffix", authcode::kAuthCodeSuffix},
            {"failed_code", authcode::kFailedCode},
            {"max_report_bytes", kMaxReportBytes},
            {"max_json_depth", kMaxJsonDepth}};
}

}  // namespace report
