// This machine's report: every step of its code, and what the processor tells beside it. The
// tool prints it (`--json`, `--explain`) and the library hands it over.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "authcode/MachineAuthCode.h"
#include "authcode/Text.h"

namespace report {

struct MachineReport {
    authcode::AuthCodeSteps steps;  // the registers, text, digest and code, from one reading
    std::optional<std::uint32_t> highestLeaf;
    std::optional<std::string> hypervisorVendor;  // only where a hypervisor is reported
    authcode::Text digestService;
};

// Computes the code the way the window does, keeping every step. digestService names the
// service behind hash, as the report shows it.
MachineReport BuildMachineReport(authcode::RegisterReader read, authcode::HashFunction hash,
                                 const authcode::Text& digestService);

// One JSON object and a newline, its keys as the key table orders them, the same in every
// language.
std::string MachineReportJson(const MachineReport& report);

}  // namespace report
