// The report for people: each step of the code, in the user's language.
#include "authcode/ProcessorFacts.h"
#include "cli/CodeReport.h"
#include "cli/FeatureFlagText.h"
#include "cli/FeatureFlags.h"
#include "cli/Hypervisor.h"
#include "cli/Messages.h"
#include "cli/TextFormat.h"
#include "platform/Platform.h"

namespace cli {

namespace {

// The digest service's name in the messages' language: the platform's English form read back
// into its pattern and the library's name.
std::string DigestServiceText(const std::string& english) {
    for (const char* pattern : platform::kDigestServicePatterns) {
        const std::string_view form = pattern;
        const std::size_t mark = form.find("%s");
        const std::string_view before = form.substr(0, mark), after = form.substr(mark + 2);
        if (english.size() >= before.size() + after.size() && english.starts_with(before) &&
            english.ends_with(after)) {
            return Fill(Tr(pattern), {std::string_view(english).substr(before.size(), english.size() - before.size() - after.size())});
        }
    }
    return english;
}

}  // namespace

std::string ExplainText(const CodeReport& r) {
    std::string out;
    const authcode::AuthCodeSteps& steps = r.steps;
    if (!steps.registers) {
        out += Tr("Processor identification: not available (the identification instruction is\n"
                  "  missing or disabled here), so the code is taken from the suffix alone.\n");
    } else {
        const authcode::CpuidRegisters& leaf1 = steps.registers->leaf1;
        const authcode::CpuidRegisters& leaf3 = steps.registers->leaf3;
        const authcode::ProcessorSignature s = authcode::DecodeSignature(leaf1.eax);
        const auto number = [](unsigned n) { return std::to_string(n); };
        const auto hex = [](unsigned n) { return authcode::HexText(n); };
        const auto label = [](std::size_t group) { return Tr(authcode::kRegisterGroups[group].label); };
        out += Fill(Tr("Processor identification text: %s\n"), {steps.processorText});
        out += "  1  " + authcode::HexGroup(leaf1.edx) + "  " + Tr("leaf 1 EDX, feature flags") + "\n";
        out += WrappedList(Tr("     set: "), SetFeatureFlagTexts(leaf1.edx));
        out += "  2  " + authcode::HexGroup(leaf1.eax) + "  " +
               Fill(Tr("leaf 1 EAX, signature: family %s (0x%s), model %s (0x%s), stepping %s, "
                       "type %s (%s)"),
                    {number(s.family), hex(s.family), number(s.model), hex(s.model),
                     number(s.stepping), number(s.type), Tr(authcode::ProcessorTypeName(s.type))}) +
               "\n";
        out += "  3  " + authcode::HexGroup(leaf3.edx) + "  " + label(authcode::kLeaf3EdxGroup) + "\n";
        out += "  4  " + authcode::HexGroup(leaf3.ecx) + "  " + label(authcode::kLeaf3EcxGroup) + "\n";
        out += Fill(Tr("     leaf 3: %s\n"), {Tr(Leaf3Meaning(*steps.registers, r.highestLeaf))});
        if (HypervisorReported(leaf1)) {
            out += Fill(Tr("Hypervisor: reported, vendor signature %s.\n"
                           "  This is a virtual machine: its processor is what the host shows it, so\n"
                           "  the code can change after a migration to another host or an upgrade of\n"
                           "  the host.\n"),
                        {r.hypervisorVendor ? Fill(Tr("\"%s\""), {*r.hypervisorVendor})
                                            : std::string(Tr("(none)"))});
        } else {
            out += Tr("Hypervisor: not reported.\n");
        }
    }
    out += Fill(Tr("Suffix: %s\n"), {authcode::kAuthCodeSuffix});
    out += Fill(Tr("Digest service: %s\n"), {DigestServiceText(r.digestService)});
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

}  // namespace cli
