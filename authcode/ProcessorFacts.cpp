/*
 * Splits the processor signature into its fields and names the processor type.
 */
#include "authcode/ProcessorFacts.h"

namespace authcode {

ProcessorSignature DecodeSignature(std::uint32_t signature) {
    ProcessorSignature s;
    s.stepping = signature & 0xF;
    const unsigned baseModel = (signature >> 4) & 0xF;
    const unsigned baseFamily = (signature >> 8) & 0xF;
    s.type = (signature >> 12) & 0x3;
    const unsigned extendedModel = (signature >> 16) & 0xF;
    const unsigned extendedFamily = (signature >> 20) & 0xFF;
    // For signature 0x000906EA: stepping 10, base model 0xE, base family 6, extended model 9, so
    // family 6 and model 0x9E (158); extended family counts only for base family 15, extended
    // model only for 6 and 15.
    s.family = baseFamily == 0xF ? baseFamily + extendedFamily : baseFamily;
    s.model =
        (baseFamily == 0x6 || baseFamily == 0xF) ? (extendedModel << 4) + baseModel : baseModel;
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
