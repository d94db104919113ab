// The one window of the program and its five controls.
#pragma once

#include <windows.h>

#include "ui/Handlers.h"

namespace ui {

// The controls, by the names of the form; lives as long as the main window.
struct MainWindow {
    HWND window = nullptr;
    HWND 外形框_本机认证码 = nullptr;
    HWND 编辑框_认证码 = nullptr;
    HWND 按钮_复制认证码 = nullptr;
    HWND 按钮_跳到认证 = nullptr;
    HWND 超级链接框_认证 = nullptr;
    HFONT editFont = nullptr;
    HFONT buttonFont = nullptr;
    const DesktopServices* services = nullptr;
};

// Creates the main window with its controls, still hidden, its buttons acting through
// services (which must outlive the window). Null when the window or one of its controls could
// not be created (nothing is left behind then).
MainWindow* CreateMainWindow(HINSTANCE instance, const DesktopServices& services);

// The window as the handlers see it.
CodeWindow CodeWindowOf(MainWindow& main);

// One message of the program's loop: Tab and Shift+Tab find no tab stop in this window, so
// they are consumed before any control sees them; every other message is translated and
// dispatched. Takes the handle rather than the window's state, which is gone once the window is.
void HandleMessageWin32(HWND mainWindow, const MSG& msg);

}  // namespace ui
