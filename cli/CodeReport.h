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

// Computes the code the way the window does, keeping every step.
CodeReport BuildCodeReport(authcode::RegisterReader read = platform::ProcessorIdRegisters,
                           authcode::HashFunction hash = platform::HashBytes);

std::string ExplainText(const CodeReport& report);
std::string ExplainJson(const CodeReport& report);

}  // namespace cli
