// Everything the command-line tool can tell about how this machine's code came to be.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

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
    authcode::Text code;
    authcode::Text processorText;  // empty when the registers could not be read
    std::optional<platform::CpuidRegisters> leaf1;
    std::optional<platform::CpuidRegisters> leaf3;
    std::optional<std::uint32_t> highestLeaf;
    authcode::Text digestService;
    authcode::Text digest;  // all 32 digits, or empty when the service failed
};

ProcessorSignature DecodeSignature(std::uint32_t signature);
const char* ProcessorTypeName(unsigned type);

// Leaf 1 ECX bit 31: set by hypervisors for their guests.
bool HypervisorReported(const platform::CpuidRegisters& leaf1);
// Leaf 1 EDX bit 18: the processor has a serial number and reports it in leaf 3.
bool SerialNumberFeature(const platform::CpuidRegisters& leaf1);

// Reads the processor and computes the code the way the window does.
CodeReport BuildCodeReport();

std::string ExplainText(const CodeReport& report);
std::string ExplainJson(const CodeReport& report);

}  // namespace cli
