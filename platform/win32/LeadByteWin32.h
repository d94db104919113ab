// The lead bytes of the system's ANSI code page, as the portable text searches take them.
#pragma once

#include <windows.h>

namespace platform {

inline bool IsLeadByteWin32(unsigned char byte) { return IsDBCSLeadByte(byte) != FALSE; }

}  // namespace platform
