/*
 * Cuts the registered command at its placeholder and appends the address, refusing any result too
 * long for the fixed buffers.
 */
#include "platform/BrowserCommand.h"

namespace platform {

namespace {

constexpr std::string_view kQuotedPlaceholder = "\"%1\"";
constexpr std::string_view kPlaceholder = "%1";

// Position of the first quoted placeholder that starts on a character boundary.
std::size_t FindQuotedPlaceholder(std::string_view command, LeadByteRule isLeadByte) {
    for (std::size_t i = 0; i < command.size();) {
        if (command.compare(i, kQuotedPlaceholder.size(), kQuotedPlaceholder) == 0) return i;
        // A lead byte and its trail byte are stepped over together, so no match can start inside a
        // double-byte character.
        i += isLeadByte(static_cast<unsigned char>(command[i])) ? 2 : 1;
    }
    return std::string_view::npos;
}

}  // namespace

bool IsLeadByteCp936(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }

std::optional<authcode::Text> BrowserCommandLine(std::string_view registeredCommand,
                                                 std::string_view address,
                                                 LeadByteRule isLeadByte) {
    if (registeredCommand.size() >= kRegistryBufferSize) return std::nullopt;
    std::size_t cut = FindQuotedPlaceholder(registeredCommand, isLeadByte);
    // If neither form is found, cut stays npos and substr keeps the whole command.
    if (cut == std::string_view::npos) cut = registeredCommand.find(kPlaceholder);
    const std::string_view kept = registeredCommand.substr(0, cut);
    // The 1 is the blank, and >= keeps room for the zero byte: kept 400 plus address 119 makes
    // 520, which is refused.
    if (kept.size() + 1 + address.size() >= kCommandBufferSize) return std::nullopt;
    return authcode::ConcatText({kept, " ", address});
}

}  // namespace platform
