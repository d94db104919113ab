#include "platform/win32/OpenWebAddressWin32.h"

#include <shellapi.h>

#include "platform/Platform.h"
#include "platform/win32/LeadByteWin32.h"

namespace platform {

namespace {

// The browser registered for ".htm" files, started on address.
bool OpenWithHtmBrowserWin32(const ShellApiWin32& api, const authcode::Text& address,
                             int showCommand) {
    const RegistryValueWin32 fileType = api.readKeyDefaultValue(HKEY_CLASSES_ROOT, ".htm");
    if (fileType.status != ERROR_SUCCESS) return false;
    const RegistryValueWin32 command =
        api.readKeyDefaultValue(HKEY_CLASSES_ROOT, fileType.value + "\\shell\\open\\command");
    if (command.status != ERROR_SUCCESS) return false;
    const auto commandLine = BrowserCommandLine(
        command.value, address, api.isLeadByte ? api.isLeadByte : IsLeadByteWin32);
    if (!commandLine) return false;
    // WinExec, like ShellExecute, reports success with a value greater than 32.
    return api.winExec(commandLine->c_str(), static_cast<UINT>(showCommand)) > 32;
}

}  // namespace

bool OpenWebAddressWin32(const ShellApiWin32& api, const authcode::Text& address, int showCommand) {
    const HINSTANCE result =
        api.shellExecute(nullptr, "open", address.c_str(), nullptr, nullptr, showCommand);
    // ShellExecute returns a value greater than 32 on success; 32 and below are error codes.
    if (reinterpret_cast<INT_PTR>(result) > 32) return true;
    return OpenWithHtmBrowserWin32(api, address, showCommand);
}

bool SystemOpenWebAddress(const authcode::Text& address, int showCommand) {
    return OpenWebAddressWin32(ShellApiWin32{}, address, showCommand);
}

}  // namespace platform
