/*
 * Names the EDX feature flag bits for display: a known bit by its name, an unnamed one as a
 * translated "bit N".
 */
#include "cli/FeatureFlagText.h"

#include "authcode/FeatureFlags.h"
#include "cli/Messages.h"

namespace cli {

namespace {

std::string BitText(unsigned bit) { return Fill(Tr("bit %s"), {std::to_string(bit)}); }

}  // namespace

std::string FeatureFlagLabelText(unsigned bit) {
    const char* name = authcode::FeatureFlagName(bit);
    return name ? Fill(Tr("%s (bit %s)"), {name, std::to_string(bit)}) : BitText(bit);
}

std::vector<std::string> SetFeatureFlagTexts(std::uint32_t edx) {
    std::vector<std::string> texts;
    // Bits are visited from 0 to 31, so the list is in bit order; for example, edx 0x11 gives bits
    // 0 and 4.
    for (unsigned bit = 0; bit < 32; ++bit) {
        if (!((edx >> bit) & 1)) continue;
        const char* name = authcode::FeatureFlagName(bit);
        texts.push_back(name ? std::string(name) : BitText(bit));
    }
    return texts;
}

}  // namespace cli
