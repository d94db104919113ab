// Start-up and shutdown of the window program.
#include <windows.h>
#include <ole2.h>

#include "HandlersWin32.h"
#include "LayoutWin32.h"
#include "MainWindowWin32.h"
#include "platform/Platform.h"

namespace {

constexpr wchar_t kStartFailedText[] = L"加载启动窗口失败。\nThe start window could not be loaded.";

void ReportInMessageBoxWin32(const authcode::Text& message) {
    MessageBoxA(nullptr, message.c_str(), "authcode", MB_ICONERROR);
}

// The folder of the program file: everything before the path's last backslash, found by a
// search that steps over double-byte characters (whose second byte may be 0x5C).
void EnterProgramFolderWin32() {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return;  // no full path, no folder to go to
    DWORD lastBackslash = length;
    for (DWORD i = 0; i < length; ++i) {
        if (IsDBCSLeadByte(static_cast<BYTE>(path[i])) && i + 1 < length) {
            ++i;
        } else if (path[i] == '\\') {
            lastBackslash = i;
        }
    }
    if (lastBackslash == length) return;
    path[lastBackslash] = '\0';
    // Nothing here reads relative paths; a folder we cannot enter changes nothing.
    (void)SetCurrentDirectoryA(path);
}

int RunMessageLoopWin32(const ui::MainWindow* main) {
    MSG msg;
    BOOL got;
    while ((got = GetMessageW(&msg, nullptr, 0, 0)) > 0) {
        if (main != nullptr && ui::ConsumesTabKeyWin32(*main, msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return got == 0 ? static_cast<int>(msg.wParam) : 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    // The command line is ignored; every start opens its own window.
    const HRESULT ole = OleInitialize(nullptr);
    EnterProgramFolderWin32();
    platform::SetFatalReporter(ReportInMessageBoxWin32);

    ui::MainWindow* main = ui::CreateMainWindow(instance);
    if (main == nullptr) {
        MessageBoxW(nullptr, kStartFailedText, ui::kWindowTitle, MB_ICONERROR);
        if (SUCCEEDED(ole)) OleUninitialize();
        return -1;
    }
    const HWND window = main->window;
    ui::ShowAuthCode(*main);
    if (IsWindow(window)) ShowWindow(window, SW_SHOW);

    const int exitCode = RunMessageLoopWin32(IsWindow(window) ? main : nullptr);
    platform::ReleaseBoundLibraries();
    if (SUCCEEDED(ole)) OleUninitialize();
    return exitCode;
}
