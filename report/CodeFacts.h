// What a comparison needs to know of one report, whether it was just made on this machine or
// read from a file: the code and the processor facts it came from.
#pragma once

#include <optional>
#include <string>

#include "authcode/ProcessorFacts.h"
#include "authcode/Text.h"
#include "report/MachineReport.h"

namespace report {

struct CodeFacts {
    authcode::Text code;                             // "XXXXXX-XXXXXX", or authcode::kFailedCode
    std::optional<authcode::RegisterGroups> groups;  // nothing: the processor could not be asked
    std::optional<bool> hypervisor;                  // nothing: not asked, or not in the report
    std::optional<std::string> hypervisorVendor;     // nothing: none reported, or not recorded
};

CodeFacts FactsOfReport(const MachineReport& report);

}  // namespace report
