/*
 * Compares the facts of two reports, or of a saved report and this computer, and explains the
 * difference. CompareReports fills a ReportComparison with the register groups that differ and the
 * feature-flag bits switched on and off. FindLikelyCause then runs a fixed order of tests to pick
 * one LikelyCause. That enum value indexes kCauses, which holds each cause's stable identifier and
 * its sentences, so the table must stay in enum order. ComparisonText and ComparisonJson render
 * the same comparison for people and for scripts, using "then/now" or "earlier/later" wording
 * depending on whether a second file name is given.
 */
#include "cli/ReportComparison.h"

#include <algorithm>
#include <iterator>

#include "authcode/FeatureFlags.h"
#include "authcode/HexText.h"
#include "authcode/MachineAuthCode.h"
#include "authcode/ProcessorFacts.h"
#include "authcode/ProcessorSerialText.h"
#include "authcode/SerialNumber.h"
#include "cli/FeatureFlagText.h"
#include "cli/Messages.h"
#include "cli/TextFormat.h"
#include "report/Json.h"

namespace cli {

namespace {

using authcode::kFeatureFlagsGroup;
using authcode::kLeaf3EcxGroup;
using authcode::kLeaf3EdxGroup;
using authcode::kRegisterGroups;
using authcode::kSignatureGroup;
using report::Json;

// One row of kCauses: id is the identifier scripts see, and sentence is the wording for a
// comparison against this computer. The texts are only marked by TrLater; they are translated
// where they are shown.
struct CauseText {
    const char* id;
    const char* sentence;  // against this computer now
    // Between two saved reports, where the sentence above speaks of "then" and "now"; nullptr
    // where it serves both.
    const char* betweenReports = nullptr;
};

// In the order of LikelyCause.
constexpr CauseText kCauses[] = {
    {"unchanged", TrLater("Nothing that enters the code changed.")},
    {"digest_failed",
     TrLater("The digest service failed for one of the two reports, so its code is \"-\" and says "
             "nothing about the processor.")},
    {"no_processor_then_or_now",
     TrLater(
         "The processor could not be asked then or now, so both codes came from the suffix alone."),
     TrLater("The processor could not be asked for either report, so both codes came from the "
             "suffix alone.")},
    {"no_processor_then",
     TrLater("The processor could not be asked when the earlier report was made, so that code came "
             "from the suffix alone."),
     TrLater("The processor could not be asked when the earlier report was made, so its code came "
             "from the suffix alone.")},
    {"no_processor_now",
     TrLater("The processor cannot be asked now (the identification instruction is missing or "
             "disabled), so the code now comes from the suffix alone."),
     TrLater("The processor could not be asked when the later report was made (the identification "
             "instruction was missing or disabled), so its code came from the suffix alone.")},
    {"same_processor_other_code",
     TrLater("The processor reports the same values as then, yet the earlier code does not follow "
             "from them: the earlier report was edited or damaged."),
     TrLater("Both reports hold the same processor values, yet their codes differ: one of them was "
             "edited or damaged.")},
    {"hypervisor_appeared",
     TrLater("A hypervisor is reported now but was not then: the code now comes from a virtual "
             "machine, whose processor is what its host presents."),
     TrLater("A hypervisor is reported in the later report but not in the earlier one: the later "
             "code came from a virtual machine, whose processor is what its host presents.")},
    {"hypervisor_gone",
     TrLater("A hypervisor was reported then but is not now: the earlier code came from a virtual "
             "machine, this one from the processor itself."),
     TrLater("A hypervisor is reported in the earlier report but not in the later one: the earlier "
             "code came from a virtual machine, the later one from the processor itself.")},
    {"signature_changed",
     TrLater("The signature changed: this is another processor model or stepping.")},
    {"signature_changed_in_virtual_machine",
     TrLater(
         "The signature changed and a hypervisor is reported: the virtual machine presents another "
         "processor model or stepping (another host, or another processor model in its settings).")},
    {"serial_number_switched",
     TrLater("The processor serial number (PSN, bit 18) was switched on or off in the firmware "
             "settings, which changes leaf 3 too.")},
    {"other_hypervisor",
     TrLater("Only feature flags changed, under another hypervisor than then: the virtual machine "
             "moved to another hypervisor, which presents other processor features."),
     TrLater("Only feature flags changed, under another hypervisor than in the earlier report: the "
             "virtual machine moved to another hypervisor, which presents other processor "
             "features.")},
    {"feature_flags_in_virtual_machine",
     TrLater(
         "Only feature flags changed and a hypervisor is reported: the virtual machine's processor "
         "settings or its host changed.")},
    {"feature_flags",
     TrLater(
         "Only feature flags changed: a firmware (BIOS) setting or update shows or hides processor "
         "features now."),
     TrLater("Only feature flags changed: a firmware (BIOS) setting or update showed or hid "
             "processor features in between.")},
    {"leaf3",
     TrLater(
         "Only leaf 3 changed: the processor reports another serial number, or, where leaf 3 lies "
         "beyond the highest leaf, the values it repeats from another leaf changed.")},
    {"feature_flags_and_leaf3",
     TrLater("Feature flags and leaf 3 changed together: another processor of the same model, or "
             "changed firmware settings.")},
};

// kCauses is indexed by the LikelyCause value, so a cause added without its row would misalign
// every text after it; this check stops the build instead.
static_assert(std::size(kCauses) == static_cast<std::size_t>(LikelyCause::Count),
              "one text for every cause");

// True when group is among the changed groups; a linear search, since the list holds at most one
// entry per register group.
bool Changed(const ReportComparison& c, std::size_t group) {
    return std::find(c.changedGroups.begin(), c.changedGroups.end(), group) !=
           c.changedGroups.end();
}

// True when every changed group is in groups; an empty change list also yields true, which is why
// FindLikelyCause settles that case before calling this.
bool OnlyChanged(const ReportComparison& c, std::initializer_list<std::size_t> groups) {
    return std::all_of(c.changedGroups.begin(), c.changedGroups.end(), [&](std::size_t g) {
        return std::find(groups.begin(), groups.end(), g) != groups.end();
    });
}

// The tests run in priority order and the first match decides: a failed digest, then a side
// without register groups, then no changed group, then a flipped hypervisor flag, the signature,
// the serial-number bit, and last which of the flag and leaf-3 groups moved. Example: hypervisor
// false then and true now, with changed feature flags, gives HypervisorAppeared, not FeatureFlags.
LikelyCause FindLikelyCause(const ReportComparison& c) {
    const CodeFacts& then = c.then;
    const CodeFacts& now = c.now;
    if (then.code == authcode::kFailedCode || now.code == authcode::kFailedCode)
        return LikelyCause::DigestFailed;
    if (!then.groups && !now.groups) return LikelyCause::NoProcessorThenOrNow;
    if (!then.groups) return LikelyCause::NoProcessorThen;
    if (!now.groups) return LikelyCause::NoProcessorNow;
    // From here on both sides have groups, so dereferencing them below (as psn does) is valid.
    // Identical registers with different codes mean a code did not come from these registers.
    if (c.changedGroups.empty()) {
        return c.sameCode ? LikelyCause::Unchanged : LikelyCause::SameProcessorOtherCode;
    }
    // Only a flip between two recorded values counts; when either side did not record the flag,
    // this test is skipped.
    if (then.hypervisor && now.hypervisor && *then.hypervisor != *now.hypervisor) {
        return *now.hypervisor ? LikelyCause::HypervisorAppeared : LikelyCause::HypervisorGone;
    }
    // A side with no recorded flag counts as false here. Example: nothing recorded then and true
    // now makes virtualMachine true.
    const bool virtualMachine = then.hypervisor.value_or(false) || now.hypervisor.value_or(false);
    if (Changed(c, kSignatureGroup)) {
        return virtualMachine ? LikelyCause::SignatureChangedInVirtualMachine
                              : LikelyCause::SignatureChanged;
    }
    // Reads the serial-number feature bit from each side's feature-flags group. A switch there
    // outranks the flag-only causes because it changes leaf 3 as well, so several groups may have
    // moved.
    const auto psn = [](const CodeFacts& f) {
        return authcode::SerialNumberFeature((*f.groups)[kFeatureFlagsGroup]);
    };
    if (psn(then) != psn(now)) return LikelyCause::SerialNumberSwitched;
    // Another hypervisor vendor is claimed only when both sides recorded one; otherwise the change
    // goes to the virtual machine or to firmware.
    if (OnlyChanged(c, {kFeatureFlagsGroup})) {
        if (then.hypervisorVendor && now.hypervisorVendor &&
            *then.hypervisorVendor != *now.hypervisorVendor) {
            return LikelyCause::OtherHypervisor;
        }
        return virtualMachine ? LikelyCause::FeatureFlagsInVirtualMachine
                              : LikelyCause::FeatureFlags;
    }
    // Anything that reaches the end, with the signature unchanged, is reported as flags and leaf 3
    // together.
    if (OnlyChanged(c, {kLeaf3EdxGroup, kLeaf3EcxGroup})) return LikelyCause::Leaf3;
    return LikelyCause::FeatureFlagsAndLeaf3;
}

// Returns empty text when the processor could not be asked; FactsJson writes that empty text as
// processor_text.
std::string ProcessorTextOf(const CodeFacts& facts) {
    if (!facts.groups) return {};
    return authcode::SerialTextFromRegisters(*facts.groups);
}

// A side's code and what it was computed from; where the digest service failed, no code was
// computed, and the line says what the service was given.
std::string CodeLine(const char* lead, const CodeFacts& facts) {
    const bool failed = facts.code == authcode::kFailedCode;
    std::string source;
    // Four wordings. With groups, the source names the processor text, either as what the digest
    // failed on or as what the code came from. Without groups, the code came from the suffix
    // alone, or the digest failed on it.
    if (facts.groups) {
        source = Fill(failed ? Tr("the digest service failed on %s") : Tr("from %s"),
                      {ProcessorTextOf(facts)});
    } else {
        source = failed ? Tr("the digest service failed (the processor could not be asked)")
                        : Tr("from the suffix alone (the processor could not be asked)");
    }
    // Two spaces separate the code from the source text.
    return lead + facts.code + "  " + source + "\n";
}

// The checks run in this order because each needs the one before it: no groups means nothing was
// asked, an absent flag means the report did not record it, and only a reported hypervisor can
// have a vendor.
std::string HypervisorState(const CodeFacts& facts) {
    if (!facts.groups) return Tr("unknown (the processor could not be asked)");
    if (!facts.hypervisor) return Tr("not recorded");
    if (!*facts.hypervisor) return Tr("not reported");
    if (!facts.hypervisorVendor) return Tr("reported (no vendor signature)");
    return Fill(Tr("reported (\"%s\")"), {*facts.hypervisorVendor});
}

// Gets each bit's display label from FeatureFlagLabelText, in the order given, for WrappedList.
std::vector<std::string> FlagLabels(const std::vector<unsigned>& bits) {
    std::vector<std::string> labels;
    for (unsigned bit : bits) labels.push_back(FeatureFlagLabelText(bit));
    return labels;
}

// Decodes both signatures and writes family, model (also in hexadecimal) and stepping as before ->
// after; the processor type is added only when it differs. The seven-space indent lines it up with
// the "turned on" and "turned off" lines.
std::string SignatureChange(std::uint32_t then, std::uint32_t now) {
    const authcode::ProcessorSignature a = authcode::DecodeSignature(then);
    const authcode::ProcessorSignature b = authcode::DecodeSignature(now);
    const auto number = [](unsigned n) { return std::to_string(n); };
    const auto hex = [](unsigned n) { return authcode::HexText(n); };
    std::string out =
        "       " + Fill(Tr("family %s -> %s, model %s (0x%s) -> %s (0x%s), stepping %s -> %s"),
                         {number(a.family), number(b.family), number(a.model), hex(a.model),
                          number(b.model), hex(b.model), number(a.stepping), number(b.stepping)});
    if (a.type != b.type) out += Fill(Tr(", type %s -> %s"), {number(a.type), number(b.type)});
    return out + "\n";
}

// An empty later file name means the earlier report is compared with this computer.
ComparedWith ComparedWithOf(std::string_view newFileName) {
    return newFileName.empty() ? ComparedWith::ThisComputer : ComparedWith::LaterReport;
}

Json SignatureJson(std::uint32_t signature) {
    const authcode::ProcessorSignature s = authcode::DecodeSignature(signature);
    return {{"family", s.family}, {"model", s.model}, {"stepping", s.stepping}, {"type", s.type}};
}

// Writes an optional as its value, or as JSON null when it holds nothing; used for both the
// boolean and the text facts.
Json OrNull(const auto& value) { return value ? Json(*value) : Json(nullptr); }

// code is written as stored, so a failed digest appears as authcode::kFailedCode.
Json FactsJson(const CodeFacts& facts) {
    return {{"code", facts.code},
            {"processor_text", ProcessorTextOf(facts)},
            {"hypervisor", OrNull(facts.hypervisor)},
            {"hypervisor_vendor", OrNull(facts.hypervisorVendor)}};
}

// Writes each bit as an object with its number and the name from FeatureFlagNameOrBit; no bits
// give an empty array, not null.
Json FlagsJson(const std::vector<unsigned>& bits) {
    Json out = Json::array();
    for (unsigned bit : bits)
        out.push_back({{"bit", bit}, {"name", authcode::FeatureFlagNameOrBit(bit)}});
    return out;
}

}  // namespace

// Groups are compared only when both sides have them; otherwise changedGroups and both flag lists
// stay empty, and FindLikelyCause decides from the missing sides alone.
ReportComparison CompareReports(const CodeFacts& then, const CodeFacts& now) {
    ReportComparison c;
    c.then = then;
    c.now = now;
    c.sameCode = then.code == now.code;
    if (then.groups && now.groups) {
        // Indices are pushed in ascending order, which is the order both renderings print them in.
        for (std::size_t g = 0; g < then.groups->size(); ++g) {
            if ((*then.groups)[g] != (*now.groups)[g]) c.changedGroups.push_back(g);
        }
        const std::uint32_t flagsThen = (*then.groups)[kFeatureFlagsGroup];
        const std::uint32_t flagsNow = (*now.groups)[kFeatureFlagsGroup];
        c.flagsTurnedOn = authcode::BitsTurnedOn(flagsThen, flagsNow);
        // The same helper with its arguments swapped gives the bits turned off.
        c.flagsTurnedOff = authcode::BitsTurnedOn(flagsNow, flagsThen);
    }
    c.cause = FindLikelyCause(c);
    return c;
}

// cause must be below LikelyCause::Count, because it indexes kCauses directly.
const char* LikelyCauseId(LikelyCause cause) { return kCauses[static_cast<std::size_t>(cause)].id; }

// Between two reports, a row's betweenReports wording is used where it has one; otherwise the
// single sentence serves both forms. The text comes back untranslated, so callers apply Tr.
const char* LikelyCauseSentence(LikelyCause cause, ComparedWith comparedWith) {
    const CauseText& text = kCauses[static_cast<std::size_t>(cause)];
    return comparedWith == ComparedWith::LaterReport && text.betweenReports ? text.betweenReports
                                                                            : text.sentence;
}

std::string ComparisonText(const ReportComparison& c, std::string_view fileName,
                           std::string_view newFileName) {
    // Each form names its two sides in words of its own: a saved report against this computer
    // now, or two saved reports (where "now" would call a file the present).
    const bool twoReports = !newFileName.empty();
    std::string out = twoReports
                          ? Fill(Tr("The earlier report %s compared with the later report %s:\n"),
                                 {fileName, newFileName})
                          : Fill(Tr("Compared with the earlier report %s:\n"), {fileName});
    // The leads are padded to equal width within each form, so both codes begin in the same
    // column.
    out += CodeLine(twoReports ? Tr("Earlier: ") : Tr("Then: "), c.then);
    out += CodeLine(twoReports ? Tr("Later:   ") : Tr("Now:  "), c.now);
    out += c.sameCode ? Tr("The code is the same.\n") : Tr("The code changed.\n");
    // Per-group detail is written only when both sides have registers. Each changed group gets a
    // line numbered by its index plus one, with its hex values before and after, then flag or
    // signature detail where it applies. Unchanged groups are gathered into one list. Example: if
    // only the feature-flags group changed, it gets one line plus its turned-on and turned-off
    // bits, and every other label goes to Unchanged.
    if (c.then.groups && c.now.groups) {
        std::vector<std::string> unchanged;
        for (std::size_t g = 0; g < std::size(kRegisterGroups); ++g) {
            if (!Changed(c, g)) {
                unchanged.push_back(Tr(kRegisterGroups[g].label));
                continue;
            }
            const std::uint32_t then = (*c.then.groups)[g];
            const std::uint32_t now = (*c.now.groups)[g];
            out += "  " + std::to_string(g + 1) + "  " +
                   Fill(Tr("%s: %s -> %s"), {Tr(kRegisterGroups[g].label), authcode::HexGroup(then),
                                             authcode::HexGroup(now)}) +
                   "\n";
            if (g == kFeatureFlagsGroup) {
                if (!c.flagsTurnedOn.empty())
                    out += WrappedList(Tr("       turned on: "), FlagLabels(c.flagsTurnedOn),
                                       Tr(", "));
                if (!c.flagsTurnedOff.empty())
                    out += WrappedList(Tr("       turned off: "), FlagLabels(c.flagsTurnedOff),
                                       Tr(", "));
            }
            if (g == kSignatureGroup) out += SignatureChange(then, now);
        }
        // The Unchanged list is written only when something changed; with no change it would name
        // every group.
        if (!c.changedGroups.empty()) out += WrappedList(Tr("Unchanged: "), unchanged, Tr(", "));
    }
    out += WrappedSentence(Fill(twoReports ? Tr("Hypervisor: earlier %s, later %s.\n")
                                           : Tr("Hypervisor: then %s, now %s.\n"),
                                {HypervisorState(c.then), HypervisorState(c.now)}));
    // LikelyCauseSentence returns the marked English text, and Tr translates it here.
    return out + WrappedSentence(Tr(LikelyCauseSentence(c.cause, ComparedWithOf(newFileName))));
}

std::string ComparisonJson(const ReportComparison& c, std::string_view fileName,
                           std::string_view newFileName) {
    Json out;
    out["file"] = fileName;
    // new_file appears only when two reports are compared.
    if (!newFileName.empty()) out["new_file"] = newFileName;
    out["same_code"] = c.sameCode;
    out["then"] = FactsJson(c.then);
    out["now"] = FactsJson(c.now);
    // When either side lacks groups, changed_groups and signature are null rather than empty, so
    // scripts can tell "not compared" from "nothing changed".
    if (c.then.groups && c.now.groups) {
        Json changed = Json::array();
        for (std::size_t g : c.changedGroups) {
            changed.push_back({{"group", kRegisterGroups[g].key},
                               {"then", authcode::HexGroup((*c.then.groups)[g])},
                               {"now", authcode::HexGroup((*c.now.groups)[g])}});
        }
        out["changed_groups"] = std::move(changed);
        // Both sides' signatures are decoded even when the signature did not change.
        out["signature"] = {{"then", SignatureJson((*c.then.groups)[kSignatureGroup])},
                            {"now", SignatureJson((*c.now.groups)[kSignatureGroup])}};
    } else {
        out["changed_groups"] = nullptr;
        out["signature"] = nullptr;
    }
    // These are empty arrays when groups were not compared, since CompareReports fills them only
    // when they were.
    out["feature_flags_turned_on"] = FlagsJson(c.flagsTurnedOn);
    out["feature_flags_turned_off"] = FlagsJson(c.flagsTurnedOff);
    out["cause"] = LikelyCauseId(c.cause);
    out["likely_cause"] = LikelyCauseSentence(c.cause, ComparedWithOf(newFileName));
    return report::JsonLine(out);
}

}  // namespace cli
