/*
 * Reads a saved report into ReportFacts, or into a message saying what is wrong with it.
 * ReadReportFile opens the file, reads a bounded number of bytes and hands them to ParseReport.
 * ParseReport undoes UTF-16 or a UTF-8 byte-order mark, parses the JSON, then checks in order each
 * key's kind, the code's form, the processor text, the "groups" object, the suffix, and that the
 * code recomputed with the built-in hash matches. The first failing check decides the message; the
 * hypervisor flag and vendor are read last.
 */
#include "cli/ReportReader.h"

#include <cerrno>
#include <cstdio>
#include <memory>

#include "authcode/HexText.h"
#include "authcode/Hypervisor.h"
#include "authcode/MachineAuthCode.h"
#include "authcode/ProcessorFacts.h"
#include "authcode/ProcessorSerialText.h"
#include "cli/ErrorText.h"
#include "cli/JsonText.h"
#include "cli/Messages.h"
#include "cli/SystemIo.h"
#include "platform/BuiltinDigestService.h"
#include "platform/Platform.h"

namespace cli {

namespace {

using Kind = Json::value_t;

ReportRead Failure(std::string error) {
    ReportRead read;
    read.error = std::move(error);
    return read;
}

ReportRead NotAReport(const std::string& why) {
    return Failure(Fill(Tr("is not a report of 'authcode-cli --json': %s"), {why}));
}

// Encodes one code point as one to four UTF-8 bytes, chosen by its range. Example: 0xE9 is below
// 0x800, giving 0xC0|(0xE9>>6) = 0xC3 and 0x80|(0xE9&0x3F) = 0xA9.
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
    // An odd byte count cannot be made of whole UTF-16 units.
    if (bytes.size() % 2 != 0) return std::nullopt;
    auto unitAt = [&](std::size_t i) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (first << 8 | second) : (second << 8 | first);
    };
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        std::uint32_t code = static_cast<std::uint32_t>(unitAt(i));
        // A low surrogate with no high surrogate before it is damage.
        if (code >= 0xDC00 && code <= 0xDFFF) return std::nullopt;
        if (code >= 0xD800 && code <= 0xDBFF) {
            // A high surrogate needs a complete following unit (bytes i+2 and i+3) that is a low
            // surrogate. Example: 0xD83D then 0xDE00 give 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600.
            if (i + 3 >= bytes.size()) return std::nullopt;
            const auto low = static_cast<std::uint32_t>(unitAt(i + 2));
            if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            // Skips the low unit here; the loop's own step skips the high one.
            i += 2;
        }
        AppendUtf8(out, code);
    }
    return out;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// With a signed char, bytes 0x80 and above are negative and fail the first test; with an unsigned
// char they fail the second, so only 0x20 to 0x7E pass either way.
bool IsPrintableAscii(std::string_view text) {
    for (char c : text) {
        if (c < 0x20 || c >= 0x7F) return false;
    }
    return true;
}

// Which kinds of value each key of a report may hold; keys not listed are left alone, so that
// a report of a later version with more keys is still read.
struct KeyRule {
    const char* key;
    bool required;
    Kind kind;
    bool mayBeNull;
};
// Keys are checked in table order, so the first bad key in this table is the one reported; only
// code and processor_text must be present.
constexpr KeyRule kKeyRules[] = {
    {"code", true, Kind::string, false},
    {"processor_text", true, Kind::string, false},
    {"groups", false, Kind::object, true},
    {"signature", false, Kind::object, true},
    {"leaf3", false, Kind::object, true},
    {"hypervisor", false, Kind::boolean, true},
    {"feature_flag_names", false, Kind::array, true},
    {"hypervisor_vendor", false, Kind::string, true},
    {"suffix", false, Kind::string, false},
    {"digest_service", false, Kind::string, false},
    {"digest", false, Kind::string, false},
};

std::string KindsOf(const KeyRule& rule) {
    const char* kind = Tr(JsonKindName(rule.kind));
    return rule.mayBeNull ? Fill(Tr("%s or null"), {kind}) : std::string(kind);
}

// The member named key, or nullptr.
const Json* Find(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// The empty text when every listed key holds a value of its kind; otherwise what is wrong.
std::string CheckKeyKinds(const Json& root) {
    for (const KeyRule& rule : kKeyRules) {
        const Json* value = Find(root, rule.key);
        const std::string name = std::string("\"") + rule.key + "\"";
        if (!value) {
            if (rule.required) return Fill(Tr("it has no %s"), {name});
            continue;
        }
        // A value passes when it has the rule's kind, or is null where the rule allows null.
        if (value->type() == rule.kind || (rule.mayBeNull && value->is_null())) continue;
        return Fill(Tr("%s is %s where %s belongs"),
                    {name, Tr(JsonKindName(value->type())), KindsOf(rule)});
    }
    return {};
}

// The "groups" object repeats the processor text; a report where they disagree was edited.
bool GroupsAgree(const Json& groups, const std::optional<authcode::RegisterGroups>& fromText) {
    // A null "groups" agrees only with an empty processor text, which parses to no groups. Groups
    // parsed from the text need a matching hex string under every group key.
    if (groups.is_null()) return !fromText;
    if (!fromText) return false;
    for (std::size_t g = 0; g < fromText->size(); ++g) {
        const Json* group = Find(groups, authcode::kRegisterGroups[g].key);
        if (!group || !group->is_string()) return false;
        const auto value = authcode::ParseHexGroup(group->get_ref<const std::string&>());
        if (value != (*fromText)[g]) return false;
    }
    return true;
}

}  // namespace

ReportRead ParseReport(std::string_view content) {
    std::optional<std::string> decoded;
    // A leading 0xFE means big-endian. decoded is declared outside the if because content then
    // views its text, which must outlive the rest of the function.
    if (StartsWith(content, "\xFF\xFE") || StartsWith(content, "\xFE\xFF")) {
        decoded = Utf8FromUtf16(content.substr(2), content[0] == '\xFE');
        if (!decoded) return Failure(Tr("is UTF-16 text that is cut short or damaged"));
        content = *decoded;
    }
    // A UTF-8 byte-order mark is dropped before the blank test and the JSON parser see the text.
    if (StartsWith(content, "\xEF\xBB\xBF")) content.remove_prefix(3);
    // Text of only whitespace gets a message of its own rather than a JSON error.
    if (content.find_first_not_of(" \t\r\n") == std::string_view::npos)
        return Failure(Tr("is empty"));

    const JsonParse parse = ParseJson(content);
    if (!parse.value) {
        // A byte position of 0 is left out of the message.
        if (parse.byte) {
            return Failure(
                Fill(Tr("is not JSON at byte %s: %s"), {std::to_string(parse.byte), parse.error}));
        }
        return Failure(Fill(Tr("is not JSON: %s"), {parse.error}));
    }
    const Json& root = *parse.value;
    if (!root.is_object()) {
        return NotAReport(Fill(Tr("it holds %s, not an object"), {Tr(JsonKindName(root.type()))}));
    }
    if (std::string wrong = CheckKeyKinds(root); !wrong.empty()) return NotAReport(wrong);

    ReportFacts facts;
    facts.code = root.at("code").get<std::string>();
    if (!authcode::IsAuthCodeText(facts.code)) {
        return NotAReport(Tr("\"code\" is not an authentication code (XXXXXX-XXXXXX, or -)"));
    }
    const std::string& processorText = root.at("processor_text").get_ref<const std::string&>();
    facts.groups = authcode::GroupsFromSerialText(processorText);
    // An empty processor_text is allowed and means the processor could not be asked; any other
    // text must parse into groups.
    if (!facts.groups && !processorText.empty()) {
        return NotAReport(Tr("\"processor_text\" is not four groups of eight hexadecimal digits"));
    }
    if (const Json* groups = Find(root, "groups"); groups && !GroupsAgree(*groups, facts.groups)) {
        return NotAReport(
            Tr("\"groups\" disagrees with \"processor_text\" (was the file edited?)"));
    }
    if (const Json* suffix = Find(root, "suffix"); suffix && *suffix != authcode::kAuthCodeSuffix) {
        return NotAReport(Fill(Tr("\"suffix\" is not %s"), {authcode::kAuthCodeSuffix}));
    }
    // The code follows from the processor text alone; one that does not was edited (or made up)
    // and would turn every comparison against it into a false verdict. A failed digest ("-")
    // has nothing to check. The built-in MD5, so that the verdict is the same on every machine.
    if (facts.code != authcode::kFailedCode) {
        const authcode::Text expected =
            authcode::AuthCodeOfSerialText(processorText, platform::BuiltinHashBytes).code;
        // The message names the expected code so the mismatch can be seen.
        if (facts.code != expected) {
            return Failure(Fill(
                Tr("was edited or damaged: its \"code\" is %s, but its \"processor_text\" gives %s"),
                {facts.code, expected}));
        }
    }
    // get<bool> is valid here because CheckKeyKinds accepted only a boolean or null under this
    // key.
    if (const Json* hypervisor = Find(root, "hypervisor"); hypervisor && !hypervisor->is_null()) {
        facts.hypervisor = hypervisor->get<bool>();
    }
    if (const Json* vendor = Find(root, "hypervisor_vendor"); vendor && !vendor->is_null()) {
        const std::string& text = vendor->get_ref<const std::string&>();
        // The vendor must hold 1 to kHypervisorVendorLength characters, all printable ASCII.
        if (text.empty() || text.size() > authcode::kHypervisorVendorLength ||
            !IsPrintableAscii(text)) {
            return NotAReport(
                Tr("\"hypervisor_vendor\" is not one to twelve printable characters"));
        }
        facts.hypervisorVendor = text;
    }
    ReportRead read;
    read.facts = std::move(facts);
    return read;
}

ReportRead ReadReportFile(const std::string& path) {
    struct CloseFile {
        void operator()(std::FILE* file) const { std::fclose(file); }  // read only: nothing to lose
    };
    // errno is cleared first, so a failed open reports an error from this call and not one left
    // over from before.
    errno = 0;
    const std::unique_ptr<std::FILE, CloseFile> file(OpenForReading(path));
    if (!file) {
        const int error = errno;  // before the message lookup can touch it
        return Failure(Fill(Tr("cannot be opened: %s"), {ErrorText(error)}));
    }
    // Reads at most one buffer beyond the limit, however large the file is.
    std::string content;
    char buffer[8192];
    while (content.size() <= kMaxReportBytes) {
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, file.get());
        content.append(buffer, n);
        // A short read means end of file or an error; ferror below tells them apart.
        if (n < sizeof buffer) break;
    }
    if (std::ferror(file.get())) {
        const int error = errno;
        return Failure(Fill(Tr("cannot be read: %s"), {ErrorText(error)}));
    }
    // Content above the limit is refused before parsing; the figure shown is the limit in whole
    // KiB, rounded down.
    if (content.size() > kMaxReportBytes) {
        return Failure(
            Fill(Tr("is larger than %s KiB: a report of 'authcode-cli --json' is under 2 KiB"),
                 {std::to_string(kMaxReportBytes / 1024)}));
    }
    return ParseReport(content);
}

}  // namespace cli
