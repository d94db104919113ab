// Libraries of the system loaded by name at run time, always from the system folder.
#pragma once

#include <windows.h>

#include <string>

namespace platform {

// The full path of the system folder's library name, so that no file of that name planted in the
// program's folder or the current folder is loaded; the bare name where the folder is unknown.
std::string SystemLibraryPathWin32(const char* name);

// The system folder's library name, loaded; null when it cannot be loaded.
HMODULE LoadSystemLibraryWin32(const char* name);

}  // namespace platform
