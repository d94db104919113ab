// The processor text: leaf 1 EDX, leaf 1 EAX, leaf 3 EDX, leaf 3 ECX as four
// groups of eight upper-case hexadecimal digits joined by hyphens (35 bytes), or the empty text.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "authcode/ProcessorFacts.h"
#include "authcode/ProcessorRegisters.h"
#include "authcode/Text.h"

namespace authcode {

inline constexpr std::int32_t kProcessorSerialTextLength = 35;

Text SerialTextFromRegisters(const RegisterGroups& groups);

// The groups of a 35-byte processor text; nothing for any other text.
std::optional<RegisterGroups> GroupsFromSerialText(std::string_view text);

// The two leaves the text is made of, as one reading of the processor gave them.
struct SerialRegisters {
    CpuidRegisters leaf1;
    CpuidRegisters leaf3;
};

// Reads leaf 1 and leaf 3 (sub-leaf 0), without asking leaf 0 whether leaf 3 exists: the
// code has always been taken from whatever leaf 3 returns. Nothing when either read fails.
std::optional<SerialRegisters> ReadSerialRegisters(RegisterReader read);

// Leaf 1 EDX, leaf 1 EAX, leaf 3 EDX, leaf 3 ECX: the groups in the order of the text.
RegisterGroups GroupsOfLeaves(const SerialRegisters& registers);

// The text of leaf 1 EDX, leaf 1 EAX, leaf 3 EDX, leaf 3 ECX; the empty text for nothing.
Text SerialTextFromLeaves(const std::optional<SerialRegisters>& registers);

Text ProcessorSerialText(RegisterReader read);

}  // namespace authcode
