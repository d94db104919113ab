/*
 * Turns the fault that a report reader records into the message that follows a file's name.
 * ReportFaultText picks a wording by fault kind, wraps the structural faults in "is not a report
 * of ...", and calls JsonFaultText for JSON syntax faults. KindName and KindsOf describe value
 * kinds for the wrong-kind message.
 */
#include "cli/ReportFaultText.h"

#include "authcode/MachineAuthCode.h"
#include "cli/Messages.h"

namespace cli {

namespace {

using report::ReportFaultKind;
using report::ValueKind;

// "a text", "a number", ... for messages about a value of the wrong kind.
const char* KindName(ValueKind kind) {
    // Returns marked but untranslated text, so callers apply Tr; "null" is returned as it is,
    // unmarked.
    switch (kind) {
        case ValueKind::Null: return "null";
        case ValueKind::Boolean: return TrLater("true or false");
        case ValueKind::Text: return TrLater("a text");
        case ValueKind::List: return TrLater("a list");
        case ValueKind::Object: return TrLater("an object");
        case ValueKind::Number: return TrLater("a number");
        case ValueKind::Other: break;
    }
    return TrLater("another kind of value");
}

// Adds "or null" when the key's rule allows null, so the message lists every kind accepted there.
std::string KindsOf(const report::ReportKey& key) {
    const char* kind = Tr(KindName(key.kind));
    return report::MayBeNull(key) ? Fill(Tr("%s or null"), {kind}) : std::string(kind);
}

std::string NotAReport(const std::string& why) {
    return Fill(Tr("is not a report of 'authcode-cli --json': %s"), {why});
}

}  // namespace

std::string JsonFaultText(const report::JsonFault& fault) {
    using report::JsonFaultKind;
    // None, Syntax and any kind not listed fall through to the generic "a syntax error".
    switch (fault.kind) {
        case JsonFaultKind::NestedTooDeeply:
            return Fill(Tr("values nested more than %s deep"),
                        {std::to_string(report::kMaxJsonDepth)});
        case JsonFaultKind::EndsEarly:
            return Tr("the text ends in the middle of a value (is the file cut short?)");
        case JsonFaultKind::MoreText: return Tr("more text follows the JSON value");
        case JsonFaultKind::ControlCharacter:
            return Tr("a text holds a control character, which must be written as an escape");
        case JsonFaultKind::NotUtf8: return Tr("a text holds a byte that is not UTF-8");
        case JsonFaultKind::BadEscape:
            return Tr("a text holds an escape sequence that is not valid");
        case JsonFaultKind::BadNumber: return Tr("a number is not written as JSON writes numbers");
        case JsonFaultKind::NumberTooLarge: return Tr("a number is too large");
        case JsonFaultKind::Unexpected: return Fill(Tr("unexpected '%s'"), {fault.found});
        case JsonFaultKind::None:
        case JsonFaultKind::Syntax: break;
    }
    return Tr("a syntax error");
}

std::string ReportFaultText(const report::ReportFault& fault) {
    // The key's name in quotes, used only by the missing-key and wrong-kind messages; empty when
    // the fault names no key.
    const std::string name = fault.key ? std::string("\"") + fault.key->name + "\"" : std::string();
    switch (fault.kind) {
        case ReportFaultKind::None: break;
        case ReportFaultKind::Utf16Damaged:
            return Tr("is UTF-16 text that is cut short or damaged");
        case ReportFaultKind::Empty: return Tr("is empty");
        case ReportFaultKind::NotJson:
            // A byte position of 0 is left out of the message.
            if (fault.json.byte) {
                return Fill(Tr("is not JSON at byte %s: %s"),
                            {std::to_string(fault.json.byte), JsonFaultText(fault.json)});
            }
            return Fill(Tr("is not JSON: %s"), {JsonFaultText(fault.json)});
        case ReportFaultKind::NotAnObject:
            return NotAReport(Fill(Tr("it holds %s, not an object"), {Tr(KindName(fault.found))}));
        case ReportFaultKind::MissingKey: return NotAReport(Fill(Tr("it has no %s"), {name}));
        case ReportFaultKind::WrongKind:
            return NotAReport(Fill(Tr("%s is %s where %s belongs"),
                                   {name, Tr(KindName(fault.found)), KindsOf(*fault.key)}));
        case ReportFaultKind::NotACode:
            return NotAReport(Tr("\"code\" is not an authentication code (XXXXXX-XXXXXX, or -)"));
        case ReportFaultKind::NotAProcessorText:
            return NotAReport(
                Tr("\"processor_text\" is not four groups of eight hexadecimal digits"));
        case ReportFaultKind::GroupsDisagree:
            return NotAReport(
                Tr("\"groups\" disagrees with \"processor_text\" (was the file edited?)"));
        case ReportFaultKind::OtherSuffix:
            return NotAReport(Fill(Tr("\"suffix\" is not %s"), {authcode::kAuthCodeSuffix}));
        // Edited is not wrapped in NotAReport, because the file is a report; its code just does
        // not follow from its processor text.
        case ReportFaultKind::Edited:
            return Fill(
                Tr("was edited or damaged: its \"code\" is %s, but its \"processor_text\" gives %s"),
                {fault.code, fault.expected});
        case ReportFaultKind::NotAVendor:
            return NotAReport(
                Tr("\"hypervisor_vendor\" is not one to twelve printable characters"));
    }
    // None, and any kind not listed, give empty text.
    return {};
}

}  // namespace cli
