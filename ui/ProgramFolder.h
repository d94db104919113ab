// The folder of the program file, which becomes the current directory at start-up.
#pragma once

#include <string_view>

#include "authcode/Text.h"
#include "platform/BrowserCommand.h"

namespace ui {

// Everything before the path's last separator, found by a search that steps over double-byte
// characters (whose second byte may equal the separator) when isLeadByte is given. A folder at
// the root keeps its separator: "C:\" and "/", since "C:" names the drive's remembered folder.
// Empty when the path holds no separator.
authcode::Text ProgramFolder(std::string_view programPath, char separator,
                             platform::LeadByteRule isLeadByte);

}  // namespace ui
