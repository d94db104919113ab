// What a comparison needs to know of one report, whether it was just made or read from a file.
#pragma once

#include <optional>
#include <string>

#include "authcode/ProcessorFacts.h"
#include "authcode/Text.h"
#include "cli/CodeReport.h"

namespace cli {

struct ReportFacts {
    authcode::Text code;                              // "XXXXXX-XXXXXX", or authcode::kFailedCode
    std::optional<authcode::RegisterGroups> groups;   // nothing: the processor could not be asked
    std::optional<bool> hypervisor;                   // nothing: not asked, or not in the report
    std::optional<std::string> hypervisorVendor;      // nothing: none reported, or not recorded
};

ReportFacts FactsOfReport(const CodeReport& report);

}  // namespace cli
