#include "authcode/ProcessorFacts.h"

#include "authcode/HexText.h"

namespace authcode {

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

std::array<std::string, 7> SignatureLineValues(const ProcessorSignature& s) {
    return {std::to_string(s.family), HexText(s.family),   std::to_string(s.model),
            HexText(s.model),         std::to_string(s.stepping), std::to_string(s.type),
            ProcessorTypeName(s.type)};
}

}  // namespace authcode
