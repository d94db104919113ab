// A library planted beside a program, as one could be in a downloads folder. Loaded, it leaves a
// mark: the file named by AUTHCODE_PLANT_MARK, so a test sees that it was loaded.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason != DLL_PROCESS_ATTACH) return TRUE;
    wchar_t path[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(L"AUTHCODE_PLANT_MARK", path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return TRUE;
    const HANDLE mark =
        CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (mark != INVALID_HANDLE_VALUE) CloseHandle(mark);
    return TRUE;
}
