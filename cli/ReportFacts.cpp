#include "cli/ReportFacts.h"

#include "authcode/ProcessorSerialText.h"
#include "cli/Hypervisor.h"

namespace cli {

namespace {

bool IsUpperHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

}  // namespace

std::optional<RegisterGroups> GroupsFromProcessorText(std::string_view text) {
    if (text.size() != static_cast<std::size_t>(authcode::kProcessorSerialTextLength)) {
        return std::nullopt;
    }
    RegisterGroups groups{};
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const std::size_t start = g * 9;
        if (g > 0 && text[start - 1] != '-') return std::nullopt;
        for (std::size_t i = start; i < start + 8; ++i) {
            const char c = text[i];
            if (!IsUpperHexDigit(c)) return std::nullopt;
            groups[g] = groups[g] * 16 + static_cast<std::uint32_t>(c <= '9' ? c - '0' : c - 'A' + 10);
        }
    }
    return groups;
}

ReportFacts FactsOfReport(const CodeReport& report) {
    ReportFacts facts;
    facts.code = report.steps.code;
    if (const auto& registers = report.steps.registers) {
        facts.groups = RegisterGroups{registers->leaf1.edx, registers->leaf1.eax,
                                      registers->leaf3.edx, registers->leaf3.ecx};
        facts.hypervisor = HypervisorReported(registers->leaf1);
        facts.hypervisorVendor = report.hypervisorVendor;
    }
    return facts;
}

}  // namespace cli
