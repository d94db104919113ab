// Stands in for a web browser: appends the command line it was started with to the file
// named by AUTHCODE_ARGV_LOG, one line per start.
#include <windows.h>

int main() {
    char path[MAX_PATH];
    const DWORD length = GetEnvironmentVariableA("AUTHCODE_ARGV_LOG", path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return 2;
    HANDLE log = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (log == INVALID_HANDLE_VALUE) return 3;
    const char* commandLine = GetCommandLineA();
    DWORD written = 0;
    const BOOL ok = WriteFile(log, commandLine, lstrlenA(commandLine), &written, nullptr) &&
                    WriteFile(log, "\n", 1, &written, nullptr);
    CloseHandle(log);
    return ok ? 0 : 4;
}
