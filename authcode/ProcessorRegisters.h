// The processor identification instruction's result, and how the code asks for it. The core
// reads the processor only through a RegisterReader it is handed: the programs pass the
// platform's instruction, tests a fake processor.
#pragma once

#include <cstdint>
#include <optional>

namespace authcode {

// The four result registers of the processor identification instruction.
struct CpuidRegisters {
    std::uint32_t eax = 0;
    std::uint32_t ebx = 0;
    std::uint32_t ecx = 0;
    std::uint32_t edx = 0;
};

// The registers for leaf/subleaf; nothing when the instruction is unavailable or would fault.
using RegisterReader = std::optional<CpuidRegisters> (*)(std::uint32_t leaf, std::uint32_t subleaf);

}  // namespace authcode
