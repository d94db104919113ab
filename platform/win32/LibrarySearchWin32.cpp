// Libraries that the system loads by name after start-up (the common controls, OLE and the
// shell do) are looked for in the program's folder first unless the program says otherwise. A
// program run from a downloads folder would then load any DLL of that name lying beside it.
// The DLLs the program imports are bound before its first line, from the system's own list.
#include <windows.h>

#include "platform/Platform.h"

namespace platform {

namespace {

// LOAD_LIBRARY_SEARCH_SYSTEM32, which the Windows 7 headers lack.
constexpr DWORD kSearchSystemFolderOnly = 0x00000800;

using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);

}  // namespace

bool RestrictLibrarySearch() {
    // Bound by name: Windows 7 without update KB2533623 lacks the routine, and importing it
    // would keep the program from starting there at all.
    const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    const FARPROC address =
        kernel == nullptr ? nullptr : GetProcAddress(kernel, "SetDefaultDllDirectories");
    const auto setDefaultDllDirectories =
        reinterpret_cast<SetDefaultDllDirectoriesFn>(reinterpret_cast<void*>(address));
    const bool systemFolderOnly = setDefaultDllDirectories != nullptr &&
                                  setDefaultDllDirectories(kSearchSystemFolderOnly) != FALSE;
    // Where that is missing, this at least takes the current folder out of the search; where
    // even this fails, the search stays as the system has it and there is no other way.
    (void)SetDllDirectoryW(L"");
    return systemFolderOnly;
}

}  // namespace platform
