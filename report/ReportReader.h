// Reads an earlier report of `authcode-cli --json` (of this version or an older one that lacks
// the newer keys) into the facts a comparison needs; any other input gives what is wrong with
// it, as a value that whoever shows it words in the user's language.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "authcode/MachineAuthCode.h"
#include "report/CodeFacts.h"
#include "report/Json.h"
#include "report/ReportKeys.h"

namespace report {

enum class ReportFaultKind {
    None,
    Utf16Damaged,       // UTF-16 that is cut short or damaged
    Empty,              // nothing but blanks
    NotJson,            // json says what is wrong
    NotAnObject,        // found: what it holds instead
    MissingKey,         // key: the required key it lacks
    WrongKind,          // key holds a value of kind found
    NotACode,           // "code" is not an authentication code
    NotAProcessorText,  // "processor_text" is not four groups of eight digits
    GroupsDisagree,     // "groups" is not what "processor_text" says
    OtherSuffix,        // "suffix" is not the suffix
    Edited,             // its code (code) is not its processor text's (expected)
    NotAVendor,         // "hypervisor_vendor" is not one to twelve printable characters
};

struct ReportFault {
    ReportFaultKind kind = ReportFaultKind::None;
    JsonFault json{};
    const ReportKey* key = nullptr;
    ValueKind found = ValueKind::Null;
    std::string code{};
    std::string expected{};
};

// A report's facts, or (without them) what is wrong with it.
struct ParsedReport {
    std::optional<CodeFacts> facts;
    ReportFault fault;
};

// The file's bytes as they are: UTF-8, with or without a byte-order mark, or UTF-16 with one
// (what a Windows shell may write when the output is redirected). hash checks that the code is
// its processor text's: the built-in MD5, so that the verdict is the same on every machine.
ParsedReport ParseReport(std::string_view content, authcode::HashFunction hash);

}  // namespace report
