/*
 * Splits a leaf 1 EAX value with DecodeSignature and fills four catalogue messages with its
 * fields: family and model in decimal and hexadecimal, stepping in decimal, type with its
 * translated name.
 */
#include "cli/SignatureText.h"

#include "authcode/HexText.h"
#include "authcode/ProcessorFacts.h"
#include "cli/Messages.h"

namespace cli {

std::vector<std::string> SignatureFieldTexts(std::uint32_t eax) {
    const authcode::ProcessorSignature s = authcode::DecodeSignature(eax);
    const auto number = [](unsigned n) { return std::to_string(n); };
    return {Fill(Tr("family %s (0x%s)"), {number(s.family), authcode::HexText(s.family)}),
            Fill(Tr("model %s (0x%s)"), {number(s.model), authcode::HexText(s.model)}),
            Fill(Tr("stepping %s"), {number(s.stepping)}),
            Fill(Tr("type %s (%s)"), {number(s.type), Tr(authcode::ProcessorTypeName(s.type))})};
}

}  // namespace cli
