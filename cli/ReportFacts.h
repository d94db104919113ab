// What a comparison needs to know of one report, whether it was just made or read from a file.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "authcode/Text.h"
#include "cli/CodeReport.h"

namespace cli {

// The four register groups in the order of the processor identification text.
using RegisterGroups = std::array<std::uint32_t, 4>;
enum GroupIndex : std::size_t { kFeatureFlagsGroup, kSignatureGroup, kLeaf3EdxGroup, kLeaf3EcxGroup };

// The groups' keys in the report's "groups" object, in the same order.
inline constexpr const char* kGroupKeys[4] = {"feature_flags", "signature", "leaf3_edx", "leaf3_ecx"};

struct ReportFacts {
    authcode::Text code;                          // "XXXXXX-XXXXXX", or "-"
    std::optional<RegisterGroups> groups;         // nothing: the processor could not be asked
    std::optional<bool> hypervisor;               // nothing: not asked, or not in the report
    std::optional<std::string> hypervisorVendor;  // nothing: none reported, or not recorded
};

// The groups of a 35-byte processor identification text; nothing for any other text.
std::optional<RegisterGroups> GroupsFromProcessorText(std::string_view text);

ReportFacts FactsOfReport(const CodeReport& report);

}  // namespace cli
