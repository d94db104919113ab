// What a fatal report needs from Windows: standard error and the end of the process.
#include <windows.h>

#include "platform/FatalReport.h"

namespace platform {

// Written straight to the standard error handle: the window program, which has none, sets a
// reporter of its own, and no formatted-output library is linked in for this one line.
void WriteStandardError(const authcode::Text& text) {
    HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    DWORD written = 0;
    if (error != nullptr && error != INVALID_HANDLE_VALUE) {
        (void)WriteFile(error, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    }
}

void EndProcess(int exitCode) { ExitProcess(static_cast<UINT>(exitCode)); }

}  // namespace platform
