/*
 * Turns a library name into a path under the system folder and loads it by that path.
 */
#include "platform/win32/SystemLibraryWin32.h"

namespace platform {

std::string SystemLibraryPathWin32(const char* name) {
    char folder[MAX_PATH];
    const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
    // Zero means the call failed, and MAX_PATH or more means the folder did not fit the buffer.
    if (length == 0 || length >= MAX_PATH) return name;
    return std::string(folder, length) + "\\" + name;
}

HMODULE LoadSystemLibraryWin32(const char* name) {
    return LoadLibraryA(SystemLibraryPathWin32(name).c_str());
}

}  // namespace platform
