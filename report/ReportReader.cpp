/*
 * Reads a saved report into CodeFacts, or refuses it with the first fault found. ParseReport
 * checks in a fixed order: byte-order marks, strict JSON, an object at the root, each table key's
 * kind, then content (the code's form, the processor text, groups against that text, the suffix,
 * the code recomputed from the text, the hypervisor fields). The later steps read keys with at()
 * and get_ref without their own checks, which holds only because CheckKeyKinds has already
 * confirmed the required keys and their kinds.
 */
#include "report/ReportReader.h"

#include <cstdint>

#include "authcode/HexText.h"
#include "authcode/Hypervisor.h"
#include "authcode/ProcessorFacts.h"
#include "authcode/ProcessorSerialText.h"

namespace report {

namespace {

ParsedReport Failure(ReportFault fault) {
    ParsedReport parsed;
    parsed.fault = std::move(fault);
    return parsed;
}

// The other fields of the fault keep their defaults.
ParsedReport Failure(ReportFaultKind kind) { return Failure(ReportFault{.kind = kind}); }

// One to four UTF-8 bytes per code point; for example 0x20AC gives E2 82 AC.
void AppendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | code >> 6);
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | code >> 12);
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | code >> 18);
        out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// A report saved through a Windows shell's redirection may be UTF-16 with a byte-order mark;
// its content is the same ASCII JSON.
std::optional<std::string> Utf8FromUtf16(std::string_view bytes, bool bigEndian) {
    // UTF-16 comes in byte pairs, so an odd count cannot be whole.
    if (bytes.size() % 2 != 0) return std::nullopt;
    auto unitAt = [&](std::size_t i) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (first << 8 | second) : (second << 8 | first);
    };
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        std::uint32_t code = static_cast<std::uint32_t>(unitAt(i));
        // A low surrogate with no high one before it is refused.
        if (code >= 0xDC00 && code <= 0xDFFF) return std::nullopt;
        if (code >= 0xD800 && code <= 0xDBFF) {
            // A high surrogate needs one whole unit after it; i + 3 is that unit's second byte.
            if (i + 3 >= bytes.size()) return std::nullopt;
            const auto low = static_cast<std::uint32_t>(unitAt(i + 2));
            if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        }
        AppendUtf8(out, code);
    }
    return out;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

bool IsPrintableAscii(std::string_view text) {
    for (char c : text) {
        // Whether char is signed or not, every byte from 0x80 up fails one of the two tests.
        if (c < 0x20 || c >= 0x7F) return false;
    }
    return true;
}

// The member named key, or nullptr.
const Json* Find(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// The first key of the table that is missing where it is required, or holds a value of
// another kind; None when every key is right.
ReportFault CheckKeyKinds(const Json& root) {
    for (const ReportKey& key : kReportKeys) {
        const Json* value = Find(root, key.name);
        if (!value) {
            if (key.required) return {.kind = ReportFaultKind::MissingKey, .key = &key};
            continue;
        }
        const ValueKind found = KindOf(*value);
        // Null passes only for Processor keys; any other mismatch names the key and the kind that
        // was found.
        if (found == key.kind || (MayBeNull(key) && found == ValueKind::Null)) continue;
        return {.kind = ReportFaultKind::WrongKind, .key = &key, .found = found};
    }
    return {};
}

// The "groups" object repeats the processor text; a report where they disagree was edited.
bool GroupsAgree(const Json& groups, const std::optional<authcode::RegisterGroups>& fromText) {
    // A null groups object agrees only with a processor text that yields no groups.
    if (groups.is_null()) return !fromText;
    if (!fromText) return false;
    // Every group the text yields must be present as a string whose parsed hex equals it; any
    // other members of the object are not checked.
    for (std::size_t g = 0; g < fromText->size(); ++g) {
        const Json* group = Find(groups, authcode::kRegisterGroups[g].key);
        if (!group || !group->is_string()) return false;
        const auto value = authcode::ParseHexGroup(group->get_ref<const std::string&>());
        if (value != (*fromText)[g]) return false;
    }
    return true;
}

}  // namespace

ParsedReport ParseReport(std::string_view content, authcode::HashFunction hash) {
    std::optional<std::string> decoded;
    // FF FE marks little-endian UTF-16 and FE FF big-endian; the two mark bytes are not decoded.
    if (StartsWith(content, "\xFF\xFE") || StartsWith(content, "\xFE\xFF")) {
        decoded = Utf8FromUtf16(content.substr(2), content[0] == '\xFE');
        if (!decoded) return Failure(ReportFaultKind::Utf16Damaged);
        // content now views decoded, which lives until the function returns.
        content = *decoded;
    }
    // A UTF-8 mark is dropped as well, including one that UTF-16 decoding produced from a second
    // mark.
    if (StartsWith(content, "\xEF\xBB\xBF")) content.remove_prefix(3);
    if (content.find_first_not_of(" \t\r\n") == std::string_view::npos)
        return Failure(ReportFaultKind::Empty);

    JsonParse parse = ParseJson(content);
    if (!parse.value)
        return Failure({.kind = ReportFaultKind::NotJson, .json = std::move(parse.fault)});
    const Json& root = *parse.value;
    if (!root.is_object())
        return Failure({.kind = ReportFaultKind::NotAnObject, .found = KindOf(root)});
    if (ReportFault wrong = CheckKeyKinds(root); wrong.kind != ReportFaultKind::None)
        return Failure(std::move(wrong));

    CodeFacts facts;
    // at() and get are sound here because CheckKeyKinds confirmed that code is present and text.
    facts.code = root.at("code").get<std::string>();
    if (!authcode::IsAuthCodeText(facts.code)) return Failure(ReportFaultKind::NotACode);
    const std::string& processorText = root.at("processor_text").get_ref<const std::string&>();
    facts.groups = authcode::GroupsFromSerialText(processorText);
    // An empty processor text may yield no groups; any other text must yield them.
    if (!facts.groups && !processorText.empty()) return Failure(ReportFaultKind::NotAProcessorText);
    if (const Json* groups = Find(root, "groups"); groups && !GroupsAgree(*groups, facts.groups))
        return Failure(ReportFaultKind::GroupsDisagree);
    // A missing suffix is accepted; only one that is present has to match.
    if (const Json* suffix = Find(root, "suffix"); suffix && *suffix != authcode::kAuthCodeSuffix)
        return Failure(ReportFaultKind::OtherSuffix);
    // The code follows from the processor text alone; one that does not was edited (or made up)
    // and would turn every comparison against it into a false verdict. A failed digest ("-")
    // has nothing to check.
    if (facts.code != authcode::kFailedCode) {
        // The expected code comes from the text through the given hash; a mismatch keeps both
        // codes for the message.
        const authcode::Text expected = authcode::AuthCodeOfSerialText(processorText, hash).code;
        if (facts.code != expected) {
            return Failure(
                {.kind = ReportFaultKind::Edited, .code = facts.code, .expected = expected});
        }
    }
    // A missing or null hypervisor leaves the optional empty.
    if (const Json* hypervisor = Find(root, "hypervisor"); hypervisor && !hypervisor->is_null()) {
        facts.hypervisor = hypervisor->get<bool>();
    }
    if (const Json* vendor = Find(root, "hypervisor_vendor"); vendor && !vendor->is_null()) {
        const std::string& text = vendor->get_ref<const std::string&>();
        // A vendor must be between 1 and kHypervisorVendorLength printable ASCII characters.
        if (text.empty() || text.size() > authcode::kHypervisorVendorLength ||
            !IsPrintableAscii(text)) {
            return Failure(ReportFaultKind::NotAVendor);
        }
        facts.hypervisorVendor = text;
    }
    ParsedReport parsed;
    parsed.facts = std::move(facts);
    return parsed;
}

}  // namespace report
