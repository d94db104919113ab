// The shell and registry routines behind platform::OpenWebAddress, replaceable so that tests
// can make the shell fail and watch the ".htm" fallback.
#pragma once

#include <windows.h>

#include "authcode/Text.h"
#include "platform/BrowserCommand.h"
#include "platform/win32/RegistryWin32.h"

namespace platform {

// ShellExecuteA from shell32.dll, loaded from the system folder at the first call. shell32 (with
// shlwapi and shcore behind it) is the largest library the window would load at its start, for
// one routine that only a click needs. Where it cannot be loaded, a value of 32 or below, as a
// failed ShellExecuteA gives.
HINSTANCE WINAPI ShellExecuteOnDemandWin32(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters,
                                           LPCSTR directory, INT show);

struct ShellApiWin32 {
    decltype(&::ShellExecuteA) shellExecute = ShellExecuteOnDemandWin32;
    RegistryValueWin32 (*readKeyDefaultValue)(HKEY root,
                                              const authcode::Text& subKey) = ReadKeyDefaultValue;
    decltype(&::WinExec) winExec = ::WinExec;
    LeadByteRule isLeadByte = nullptr;  // null: the system's rule for its ANSI code page
};

bool OpenWebAddressWin32(const ShellApiWin32& api, const authcode::Text& address, int showCommand);

}  // namespace platform
