#include "cli/CodeReport.h"

#include <cstdio>

#include "cli/FeatureFlags.h"
#include "cli/Hypervisor.h"
#include "cli/JsonText.h"
#include "cli/TextFormat.h"

namespace cli {

namespace {

bool Leaf3IsZero(const authcode::SerialRegisters& registers) {
    return registers.leaf3.edx == 0 && registers.leaf3.ecx == 0;
}

std::string Leaf3Meaning(const authcode::SerialRegisters& registers,
                         std::optional<std::uint32_t> highestLeaf) {
    if (Leaf3IsZero(registers)) return "zero: no serial number, the usual case";
    if (SerialNumberFeature(registers.leaf1)) {
        return "looks like a processor serial number (the processor reports the feature)";
    }
    if (highestLeaf && *highestLeaf < 3) {
        return "not a serial number: leaf 3 lies beyond the highest leaf, so the processor "
               "repeats another leaf's values";
    }
    return "not a serial number: the processor does not report the serial-number feature";
}

}  // namespace

ProcessorSignature DecodeSignature(std::uint32_t signature) {
    ProcessorSignature s;
    s.stepping = signature & 0xF;
    const unsigned baseModel = (signature >> 4) & 0xF;
    const unsigned baseFamily = (signature >> 8) & 0xF;
    s.type = (signature >> 12) & 0x3;
    const unsigned extendedModel = (signature >> 16) & 0xF;
    const unsigned extendedFamily = (signature >> 20) & 0xFF;
    s.family = baseFamily == 0xF ? baseFamily + extendedFamily : baseFamily;
    s.model = (baseFamily == 0x6 || baseFamily == 0xF) ? (extendedModel << 4) + baseModel
                                                         : baseModel;
    return s;
}

const char* ProcessorTypeName(unsigned type) {
    switch (type) {
        case 0: return "original OEM processor";
        case 1: return "OverDrive processor";
        case 2: return "dual processor";
        default: return "reserved";
    }
}

bool SerialNumberFeature(const platform::CpuidRegisters& leaf1) {
    return (leaf1.edx >> 18) & 1;
}

CodeReport BuildCodeReport(authcode::RegisterReader read, authcode::HashFunction hash) {
    CodeReport report;
    report.steps = authcode::MachineAuthCodeSteps(read, hash);
    if (report.steps.registers) {
        report.hypervisorVendor = ReadHypervisorVendor(read, report.steps.registers->leaf1);
    }
    if (auto leaf0 = read(0, 0)) report.highestLeaf = leaf0->eax;
    report.digestService = platform::DigestServiceName();
    return report;
}

std::string ExplainText(const CodeReport& r) {
    std::string out;
    const authcode::AuthCodeSteps& steps = r.steps;
    if (!steps.registers) {
        out += "Processor identification: not available (the identification instruction is\n"
               "  missing or disabled here), so the code is taken from the suffix alone.\n";
    } else {
        const platform::CpuidRegisters& leaf1 = steps.registers->leaf1;
        const platform::CpuidRegisters& leaf3 = steps.registers->leaf3;
        const ProcessorSignature s = DecodeSignature(leaf1.eax);
        char line[160];
        out += "Processor identification text: " + steps.processorText + "\n";
        out += "  1  " + Hex8(leaf1.edx) + "  leaf 1 EDX, feature flags\n";
        out += WrappedList("     set: ", FeatureFlagNames(leaf1.edx));
        std::snprintf(line, sizeof line,
                      "  2  %s  leaf 1 EAX, signature: family %u (0x%X), model %u (0x%X), "
                      "stepping %u, type %u (%s)\n",
                      Hex8(leaf1.eax).c_str(), s.family, s.family, s.model, s.model,
                      s.stepping, s.type, ProcessorTypeName(s.type));
        out += line;
        out += "  3  " + Hex8(leaf3.edx) + "  leaf 3 EDX\n";
        out += "  4  " + Hex8(leaf3.ecx) + "  leaf 3 ECX\n";
        out += "     leaf 3: " + Leaf3Meaning(*steps.registers, r.highestLeaf) + "\n";
        if (HypervisorReported(leaf1)) {
            out += "Hypervisor: reported, vendor signature " +
                   (r.hypervisorVendor ? "\"" + *r.hypervisorVendor + "\"" : std::string("(none)")) +
                   ".\n"
                   "  This is a virtual machine: its processor is what the host shows it, so\n"
                   "  the code can change after a migration to another host or an upgrade of\n"
                   "  the host.\n";
        } else {
            out += "Hypervisor: not reported.\n";
        }
    }
    out += "Suffix: " + std::string(authcode::kAuthCodeSuffix) + "\n";
    out += "Digest service: " + r.digestService + "\n";
    out += "MD5 digest: " + (steps.digest.empty() ? std::string("(the service failed)") : steps.digest) + "\n";
    if (!steps.digest.empty()) {
        out += "            " + std::string(8, ' ') + "^^^^^^" + std::string(4, ' ') + "^^^^^^"
               "  digits 9-14 and 19-24\n";
    }
    out += "Authentication code: " + steps.code + "\n";
    return out;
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
        const platform::CpuidRegisters& leaf3 = steps.registers->leaf3;
        const ProcessorSignature s = DecodeSignature(leaf1.eax);
        out["groups"] = {{"feature_flags", Hex8(leaf1.edx)},
                         {"signature", Hex8(leaf1.eax)},
                         {"leaf3_edx", Hex8(leaf3.edx)},
                         {"leaf3_ecx", Hex8(leaf3.ecx)}};
        out["signature"] = {{"family", s.family},
                            {"model", s.model},
                            {"stepping", s.stepping},
                            {"type", s.type},
                            {"type_name", ProcessorTypeName(s.type)}};
        out["leaf3"] = {{"zero", Leaf3IsZero(*steps.registers)},
                        {"serial_number_feature", SerialNumberFeature(leaf1)},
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
