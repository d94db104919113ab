// Everything the command-line tool can tell about how this machine's code came to be.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "authcode/MachineAuthCode.h"
#include "authcode/Text.h"
#include "platform/Platform.h"

namespace cli {

// The fields of the processor signature (leaf 1 EAX), with family and model combined from
// their extended parts the way the processor vendors document it.
struct ProcessorSignature {
    unsigned stepping = 0;
    unsigned model = 0;
    unsigned family = 0;
    unsigned type = 0;
};

struct CodeReport {
    authcode::AuthCodeSteps steps;  // the registers, text, digest and code, from one reading
    std::optional<std::uint32_t> highestLeaf;
    std::optional<std::string> hypervisorVendor;  // only where a hypervisor is reported
    authcode::Text digestService;
};

ProcessorSignature DecodeSignature(std::uint32_t signature);
const char* ProcessorTypeName(unsigned type);

// Leaf 1 EDX bit 18: the processor has a serial number and reports it in leaf 3.
bool SerialNumberFeature(const platform::CpuidRegisters& leaf1);

// Computes the code the way the window does, keeping every step.
CodeReport BuildCodeReport(authcode::RegisterReader read = platform::ProcessorIdRegisters,
                           authcode::HashFunction hash = platform::HashBytes);

std::string ExplainText(const CodeReport& report);
std::string ExplainJson(const CodeReport& report);

}  // namespace cli
