// Start-up and shutdown of the window program: the toolkit's part of each step.
#include <windows.h>
#include <ole2.h>

#include <string>

#include "FormWin32.h"
#include "MainWindowWin32.h"
#include "platform/Platform.h"
#include "platform/win32/LeadByteWin32.h"
#include "ui/ProgramFolder.h"
#include "ui/StartUp.h"

namespace {

struct ProgramWin32 {
    HINSTANCE instance = nullptr;
    HWND window = nullptr;
};

ProgramWin32& Of(void* toolkit) { return *static_cast<ProgramWin32*>(toolkit); }

bool InitialiseThreadWin32(void*) { return SUCCEEDED(OleInitialize(nullptr)); }
void ReleaseThreadWin32(void*) { OleUninitialize(); }

void EnterProgramFolderWin32(void*) {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return;  // no full path, no folder to go to
    const authcode::Text folder =
        ui::ProgramFolder({path, length}, '\\', platform::IsLeadByteWin32);
    // Nothing here reads relative paths; a folder we cannot enter changes nothing.
    if (!folder.empty()) (void)SetCurrentDirectoryA(folder.c_str());
}

void ReportInMessageBoxWin32(const authcode::Text& message) {
    MessageBoxA(nullptr, message.c_str(), "authcode", MB_ICONERROR);
}

bool CreateMainWindowWin32(void* toolkit, const ui::DesktopServices& services,
                           ui::CodeWindow* created) {
    ProgramWin32& program = Of(toolkit);
    ui::MainWindow* main = ui::CreateMainWindow(program.instance, services);
    if (main == nullptr) return false;
    program.window = main->window;
    *created = ui::CodeWindowOf(*main);
    return true;
}

void ReportStartFailureWin32(void*, const char* text) {
    MessageBoxW(nullptr, ui::WideTextWin32(text).c_str(),
                ui::WideTextWin32(ui::kWindowTitle).c_str(), MB_ICONERROR);
}

bool WindowExistsWin32(void* toolkit) { return IsWindow(Of(toolkit).window) != FALSE; }
void ShowWindowWin32(void* toolkit) { ShowWindow(Of(toolkit).window, SW_SHOW); }

int RunMessageLoopWin32(void* toolkit) {
    const HWND window = Of(toolkit).window;
    MSG msg;
    BOOL got;
    while ((got = GetMessageW(&msg, nullptr, 0, 0)) > 0) ui::HandleMessageWin32(window, msg);
    return got == 0 ? static_cast<int>(msg.wParam) : 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    // Before anything can load a library by name: nothing from the program's folder. Where the
    // system has no stricter search (false), there is nothing more to do than run as before.
    (void)platform::RestrictLibrarySearch();
    // The command line is ignored; every start opens its own window.
    ProgramWin32 program{instance, nullptr};
    const ui::ProgramSteps steps{&program,
                                 InitialiseThreadWin32,
                                 ReleaseThreadWin32,
                                 EnterProgramFolderWin32,
                                 ReportInMessageBoxWin32,
                                 CreateMainWindowWin32,
                                 ReportStartFailureWin32,
                                 WindowExistsWin32,
                                 ShowWindowWin32,
                                 RunMessageLoopWin32};
    return ui::RunProgram(steps, ui::SystemDesktopServices());
}
