// The command line that starts the browser registered for ".htm" files on a given address:
// the registered command cut before its "%1" placeholder, then a blank and the address.
// Written once here and fed the system's lead-byte rule, so it is tested on every system.
#pragma once

#include <optional>
#include <string_view>

#include "authcode/Text.h"

namespace platform {

// Room for a registry default value with its terminating zero byte.
inline constexpr std::size_t kRegistryBufferSize = 260;
// Room for the whole command line with its terminating zero byte.
inline constexpr std::size_t kCommandBufferSize = 520;

// Whether a byte starts a double-byte character in the system's ANSI code page.
using LeadByteRule = bool (*)(unsigned char byte);

// The lead bytes of code page 936 (simplified Chinese): 0x81 to 0xFE.
bool IsLeadByteCp936(unsigned char byte);

// The command is cut before the first quoted "%1" (found by a search that steps over
// double-byte characters), else before the first bare %1 (found byte by byte), else kept
// whole; whatever followed the cut is dropped. Then " " and the address are appended.
// Nothing when the registered command or the result would not fit its buffer: a truncated
// command line is never run.
std::optional<authcode::Text> BrowserCommandLine(std::string_view registeredCommand,
                                                 std::string_view address, LeadByteRule isLeadByte);

}  // namespace platform
