#include "authcode/ProcessorFacts.h"

namespace authcode {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

}  // namespace

std::string HexText(std::uint32_t value, int minDigits) {
    std::string out;
    for (int shift = 28; shift >= 0; shift -= 4) {
        const std::uint32_t digit = (value >> shift) & 0xF;
        if (out.empty() && digit == 0 && shift >= 4 * minDigits) continue;
        out.push_back(kHexDigits[digit]);
    }
    return out;
}

bool IsUpperHexText(std::string_view text) {
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
    }
    return true;
}

std::optional<std::uint32_t> ParseHexGroup(std::string_view text) {
    if (text.size() != 8 || !IsUpperHexText(text)) return std::nullopt;
    std::uint32_t value = 0;
    for (char c : text) value = value * 16 + static_cast<std::uint32_t>(c <= '9' ? c - '0' : c - 'A' + 10);
    return value;
}

ProcessorSignature DecodeSignature(std::uint32_t signature) {
    ProcessorSignature s;
    s.stepping = signature & 0xF;
    const unsigned baseModel = (signature >> 4) & 0xF;
    const unsigned baseFamily = (signature >> 8) & 0xF;
    s.type = (signature >> 12) & 0x3;
    const unsigned extendedModel = (signature >> 16) & 0xF;
    const unsigned extendedFamily = (signature >> 20) & 0xFF;
    s.family = baseFamily == 0xF ? baseFamily + extendedFamily : baseFamily;
    s.model = (baseFamily == 0x6 || baseFamily == 0xF) ? (extendedModel << 4) + baseModel
                                                         : baseModel;
    return s;
}

const char* ProcessorTypeName(unsigned type) {
    switch (type) {
        case 0: return TrLater("original OEM processor");
        case 1: return TrLater("OverDrive processor");
        case 2: return TrLater("dual processor");
        default: return TrLater("reserved");
    }
}

}  // namespace authcode
