/*
 * Writes the machine report for people, line by line, in the user's language. It gives the
 * identification text, then each register group numbered with its meaning and, under two of them,
 * their details. Leaf 3, the hypervisor, the suffix, the digest service, the digest with marks
 * under the digits used, and the code follow. Every fixed phrase passes through Tr, and values are
 * put in with Fill.
 */
#include "cli/ExplainText.h"

#include "authcode/FeatureFlags.h"
#include "authcode/HexText.h"
#include "authcode/Hypervisor.h"
#include "authcode/ProcessorFacts.h"
#include "authcode/SerialNumber.h"
#include "cli/FeatureFlagText.h"
#include "cli/Messages.h"
#include "cli/SignatureText.h"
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
        // before and after are the pattern's text around %s; for example, with a 4-character
        // before, a 2-character after and a 15-character English name, the library's name is the 9
        // characters from index 4.
        const std::string_view before = form.substr(0, mark), after = form.substr(mark + 2);
        // The length test keeps before and after from overlapping in a short name.
        if (english.size() >= before.size() + after.size() && english.starts_with(before) &&
            english.ends_with(after)) {
            return Fill(Tr(pattern),
                        {std::string_view(english).substr(
                            before.size(), english.size() - before.size() - after.size())});
        }
    }
    // A name that fits no pattern is shown in English, as given.
    return english;
}

}  // namespace

std::string ExplainText(const report::MachineReport& r) {
    std::string out;
    const authcode::AuthCodeSteps& steps = r.steps;
    // Without registers, one paragraph replaces the group, leaf 3 and hypervisor lines.
    if (!steps.registers) {
        out +=
            Tr("Processor identification: not available (the identification instruction is\n"
               "  missing or disabled here), so the code is taken from the suffix alone.\n");
    } else {
        const authcode::RegisterGroups groups = authcode::GroupsOfLeaves(*steps.registers);
        out += Fill(Tr("Processor identification text: %s\n"), {steps.processorText});
        for (std::size_t g = 0; g < groups.size(); ++g) {
            // Groups are numbered from 1 for people, though they are indexed from 0.
            out += "  " + std::to_string(g + 1) + "  " + authcode::HexGroup(groups[g]) + "  " +
                   Tr(authcode::kRegisterGroups[g].line) + "\n";
            // What a group holds in detail goes on lines of its own, under the group.
            if (g == authcode::kFeatureFlagsGroup)
                out += WrappedList(Tr("     set: "), SetFeatureFlagTexts(groups[g]));
            if (g == authcode::kSignatureGroup)
                out += WrappedList("     ", SignatureFieldTexts(groups[g]), Tr(", "));
        }
        const char* leaf3 = authcode::Leaf3Meaning(*steps.registers, r.highestLeaf);
        out += Fill(Tr("     leaf 3: %s\n"), {Tr(leaf3)});
        if (authcode::HypervisorReported(steps.registers->leaf1)) {
            out +=
                Fill(Tr("Hypervisor: reported, vendor signature %s.\n"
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
    out += digestLead +
           (steps.digest.empty() ? std::string(Tr("(the service failed)")) : steps.digest) + "\n";
    if (!steps.digest.empty()) {
        // The marks stand under the digest, however wide the translated lead is.
        out += std::string(DisplayWidth(digestLead) + 8, ' ') + "^^^^^^" + std::string(4, ' ') +
               "^^^^^^  " + Tr("digits 9-14 and 19-24") + "\n";
    }
    out += Fill(Tr("Authentication code: %s\n"), {steps.code});
    return out;
}

}  // namespace cli
