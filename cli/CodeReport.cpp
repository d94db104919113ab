#include "cli/CodeReport.h"

#include <cstdio>

#include "cli/FeatureFlags.h"
#include "cli/Hypervisor.h"
#include "cli/JsonText.h"
#include "cli/Messages.h"
#include "cli/TextFormat.h"

namespace cli {

namespace {

bool Leaf3IsZero(const authcode::SerialRegisters& registers) {
    return registers.leaf3.edx == 0 && registers.leaf3.ecx == 0;
}

const char* Leaf3Meaning(const authcode::SerialRegisters& registers,
                         std::optional<std::uint32_t> highestLeaf) {
    if (Leaf3IsZero(registers)) return TrLater("zero: no serial number, the usual case");
    if (SerialNumberFeature(registers.leaf1)) {
        return TrLater("looks like a processor serial number (the processor reports the feature)");
    }
    if (highestLeaf && *highestLeaf < 3) {
        return TrLater("not a serial number: leaf 3 lies beyond the highest leaf, so the processor "
                       "repeats another leaf's values");
    }
    return TrLater("not a serial number: the processor does not report the serial-number feature");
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
        out += Tr("Processor identification: not available (the identification instruction is\n"
                  "  missing or disabled here), so the code is taken from the suffix alone.\n");
    } else {
        const platform::CpuidRegisters& leaf1 = steps.registers->leaf1;
        const platform::CpuidRegisters& leaf3 = steps.registers->leaf3;
        const ProcessorSignature s = DecodeSignature(leaf1.eax);
        const auto number = [](unsigned n) { return std::to_string(n); };
        const auto hex = [](unsigned n) {
            char text[16];
            std::snprintf(text, sizeof text, "%X", n);
            return std::string(text);
        };
        out += Fill(Tr("Processor identification text: %s\n"), {steps.processorText});
        out += "  1  " + Hex8(leaf1.edx) + "  " + Tr("leaf 1 EDX, feature flags") + "\n";
        out += WrappedList(Tr("     set: "), FeatureFlagNames(leaf1.edx));
        out += "  2  " + Hex8(leaf1.eax) + "  " +
               Fill(Tr("leaf 1 EAX, signature: family %s (0x%s), model %s (0x%s), stepping %s, "
                       "type %s (%s)"),
                    {number(s.family), hex(s.family), number(s.model), hex(s.model),
                     number(s.stepping), number(s.type), ProcessorTypeName(s.type)}) +
               "\n";
        out += "  3  " + Hex8(leaf3.edx) + "  " + Tr("leaf 3 EDX") + "\n";
        out += "  4  " + Hex8(leaf3.ecx) + "  " + Tr("leaf 3 ECX") + "\n";
        out += Fill(Tr("     leaf 3: %s\n"), {Tr(Leaf3Meaning(*steps.registers, r.highestLeaf))});
        if (HypervisorReported(leaf1)) {
            out += Fill(Tr("Hypervisor: reported, vendor signature %s.\n"
                           "  This is a virtual machine: its processor is what the host shows it, so\n"
                           "  the code can change after a migration to another host or an upgrade of\n"
                           "  the host.\n"),
                        {r.hypervisorVendor ? "\"" + *r.hypervisorVendor + "\""
                                            : std::string(Tr("(none)"))});
        } else {
            out += Tr("Hypervisor: not reported.\n");
        }
    }
    out += Fill(Tr("Suffix: %s\n"), {authcode::kAuthCodeSuffix});
    out += Fill(Tr("Digest service: %s\n"), {r.digestService});
    const std::string digestLead = Tr("MD5 digest: ");
    out += digestLead + (steps.digest.empty() ? std::string(Tr("(the service failed)")) : steps.digest) + "\n";
    if (!steps.digest.empty()) {
        // The marks stand under the digest, however wide the translated lead is.
        out += std::string(DisplayWidth(digestLead) + 8, ' ') + "^^^^^^" + std::string(4, ' ') +
               "^^^^^^  " + Tr("digits 9-14 and 19-24") + "\n";
    }
    out += Fill(Tr("Authentication code: %s\n"), {steps.code});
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
