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

Text ProcessorSerialText(RegisterReader read) {
    const auto leaf1 = read(1, 0);
    if (!leaf1) return {};
    const auto leaf3 = read(3, 0);
    if (!leaf3) return {};
    return SerialTextFromRegisters(leaf1->edx, leaf1->eax, leaf3->edx, leaf3->ecx);
}

}  // namespace authcode
