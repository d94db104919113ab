// The shell and registry routines behind platform::OpenWebAddress, replaceable so that tests
// can make the shell fail and watch the ".htm" fallback.
#pragma once

#include <windows.h>

#include "authcode/Text.h"
#include "platform/BrowserCommand.h"
#include "platform/win32/RegistryWin32.h"

namespace platform {

struct ShellApiWin32 {
    decltype(&::ShellExecuteA) shellExecute = ::ShellExecuteA;
    RegistryValueWin32 (*readKeyDefaultValue)(HKEY root, const authcode::Text& subKey) =
        ReadKeyDefaultValue;
    decltype(&::WinExec) winExec = ::WinExec;
    LeadByteRule isLeadByte = nullptr;  // null: the system's rule for its ANSI code page
};

bool OpenWebAddressWin32(const ShellApiWin32& api, const authcode::Text& address, int showCommand);

}  // namespace platform
