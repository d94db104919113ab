/*
 * Builds the 35-byte processor text from leaves 1 and 3 and parses it back into four groups.
 * Reading runs ReadSerialRegisters, GroupsOfLeaves, SerialTextFromRegisters; a failed read of
 * either leaf gives no registers and so the empty text.
 */
#include "authcode/ProcessorSerialText.h"

#include "authcode/HexText.h"

namespace authcode {

Text SerialTextFromRegisters(const RegisterGroups& groups) {
    // Eight digits a group, most significant first, and a hyphen after each group but the last.
    Text out(kProcessorSerialTextLength, '-');
    for (std::size_t g = 0; g < groups.size(); ++g) {
        // Group g starts at byte 9g; the shift 28 - 4d takes the most significant nibble first, so
        // 0x1F writes 0000001F, and the hyphens at bytes 8, 17 and 26 remain from the fill.
        for (int d = 0; d < 8; ++d) out[g * 9 + d] = HexDigit(groups[g] >> (28 - 4 * d));
    }
    return out;
}

std::optional<RegisterGroups> GroupsFromSerialText(std::string_view text) {
    if (text.size() != static_cast<std::size_t>(kProcessorSerialTextLength)) return std::nullopt;
    RegisterGroups groups{};
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const std::size_t start = g * 9;
        // Checks the separator before groups 1 to 3; ParseHexGroup then rejects lower case, so a
        // text differing only in case does not parse.
        if (g > 0 && text[start - 1] != '-') return std::nullopt;
        const auto value = ParseHexGroup(text.substr(start, 8));
        if (!value) return std::nullopt;
        groups[g] = *value;
    }
    return groups;
}

RegisterGroups GroupsOfLeaves(const SerialRegisters& registers) {
    return {registers.leaf1.edx, registers.leaf1.eax, registers.leaf3.edx, registers.leaf3.ecx};
}

std::optional<SerialRegisters> ReadSerialRegisters(RegisterReader read) {
    const auto leaf1 = read(1, 0);
    if (!leaf1) return std::nullopt;
    const auto leaf3 = read(3, 0);
    if (!leaf3) return std::nullopt;
    return SerialRegisters{*leaf1, *leaf3};
}

Text SerialTextFromLeaves(const std::optional<SerialRegisters>& registers) {
    if (!registers) return {};
    return SerialTextFromRegisters(GroupsOfLeaves(*registers));
}

Text ProcessorSerialText(RegisterReader read) {
    return SerialTextFromLeaves(ReadSerialRegisters(read));
}

}  // namespace authcode
