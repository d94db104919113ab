// Everything the command-line tool can tell about how this machine's code came to be.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "authcode/MachineAuthCode.h"
#include "authcode/Text.h"
#include "platform/Platform.h"

namespace cli {

struct CodeReport {
    authcode::AuthCodeSteps steps;  // the registers, text, digest and code, from one reading
    std::optional<std::uint32_t> highestLeaf;
    std::optional<std::string> hypervisorVendor;  // only where a hypervisor is reported
    authcode::Text digestService;
};

// Leaf 3 as a processor reports it: whether both registers are zero, and what they mean (in
// English, for translation where shown).
bool Leaf3IsZero(const authcode::SerialRegisters& registers);
const char* Leaf3Meaning(const authcode::SerialRegisters& registers,
                         std::optional<std::uint32_t> highestLeaf);

// Computes the code the way the window does, keeping every step. digestService names the
// service behind hash, as the report shows it.
CodeReport BuildCodeReport(authcode::RegisterReader read, authcode::HashFunction hash,
                           const authcode::Text& digestService);

// For people, in the user's language (ExplainText.cpp).
std::string ExplainText(const CodeReport& report);
// For machines: one JSON object and a newline, the same in every language.
std::string ExplainJson(const CodeReport& report);

}  // namespace cli
