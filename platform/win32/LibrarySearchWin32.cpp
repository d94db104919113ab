// Libraries that the system loads by name after start-up (the common controls, OLE and the
// shell do) are looked for in the program's folder first unless the program says otherwise. A
// program run from a downloads folder would then load any DLL of that name lying beside it.
// The DLLs the program imports are bound before its first line, from the system's own list.
#include <windows.h>

#include "platform/BoundRoutines.h"
#include "platform/Platform.h"

namespace platform {

namespace {

// LOAD_LIBRARY_SEARCH_SYSTEM32, which the Windows 7 headers lack.
constexpr DWORD kSearchSystemFolderOnly = 0x00000800;

// Bound by name: Windows 7 without update KB2533623 lacks the routine, and importing it would
// keep the program from starting there at all. (The Windows 7 headers lack its declaration too.)
#define KERNEL32_ROUTINES(X) X(SetDefaultDllDirectories, BOOL(WINAPI*)(DWORD))

struct Kernel32Win32 {
    KERNEL32_ROUTINES(BOUND_ROUTINE_SLOT)
};

}  // namespace

bool RestrictLibrarySearch() {
    Kernel32Win32 kernel32;
    const bool systemFolderOnly =
        BindRoutine(kernel32.SetDefaultDllDirectories, GetModuleHandleW(L"kernel32.dll"),
                    "SetDefaultDllDirectories") &&
        kernel32.SetDefaultDllDirectories(kSearchSystemFolderOnly) != FALSE;
    // Where that is missing, this at least takes the current folder out of the search; where
    // even this fails, the search stays as the system has it and there is no other way.
    (void)SetDllDirectoryW(L"");
    return systemFolderOnly;
}

}  // namespace platform
