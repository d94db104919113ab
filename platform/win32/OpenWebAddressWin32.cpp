#include "platform/win32/OpenWebAddressWin32.h"

#include <shellapi.h>

#include "platform/BoundRoutines.h"
#include "platform/Platform.h"
#include "platform/win32/LeadByteWin32.h"
#include "platform/win32/SystemLibraryWin32.h"

namespace platform {

HINSTANCE WINAPI ShellExecuteOnDemandWin32(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters,
                                           LPCSTR directory, INT show) {
    // Looked up once and kept for the life of the process, like the libraries the loader binds.
    static const auto shellExecute = reinterpret_cast<decltype(&::ShellExecuteA)>(
        RoutineAddress(LoadSystemLibraryWin32("shell32.dll"), "ShellExecuteA"));
    if (shellExecute == nullptr) return reinterpret_cast<HINSTANCE>(SE_ERR_DLLNOTFOUND);
    return shellExecute(owner, verb, file, parameters, directory, show);
}

namespace {

// The browser registered for ".htm" files, started on address.
bool OpenWithHtmBrowserWin32(const ShellApiWin32& api, const authcode::Text& address,
                             int showCommand) {
    const RegistryValueWin32 fileType = api.readKeyDefaultValue(HKEY_CLASSES_ROOT, ".htm");
    if (fileType.status != ERROR_SUCCESS) return false;
    const RegistryValueWin32 command =
        api.readKeyDefaultValue(HKEY_CLASSES_ROOT, fileType.value + "\\shell\\open\\command");
    if (command.status != ERROR_SUCCESS) return false;
    const auto commandLine = BrowserCommandLine(command.value, address,
                                                api.isLeadByte ? api.isLeadByte : IsLeadByteWin32);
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
