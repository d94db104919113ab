#include "authcode/ProcessorSerialText.h"

namespace authcode {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

void AppendHexGroup(Text& out, std::uint32_t value) {
    for (int shift = 28; shift >= 0; shift -= 4) out.push_back(kHexDigits[(value >> shift) & 0xF]);
}

}  // namespace

Text SerialTextFromRegisters(std::uint32_t first, std::uint32_t second, std::uint32_t third,
                             std::uint32_t fourth) {
    Text out;
    out.reserve(kProcessorSerialTextLength);
    AppendHexGroup(out, first);
    out.push_back('-');
    AppendHexGroup(out, second);
    out.push_back('-');
    AppendHexGroup(out, third);
    out.push_back('-');
    AppendHexGroup(out, fourth);
    return out;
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
    return SerialTextFromRegisters(registers->leaf1.edx, registers->leaf1.eax,
                                   registers->leaf3.edx, registers->leaf3.ecx);
}

Text ProcessorSerialText(RegisterReader read) {
    return SerialTextFromLeaves(ReadSerialRegisters(read));
}

}  // namespace authcode
