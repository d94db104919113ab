// The one window of the program and its five controls.
#pragma once

#include <windows.h>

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
};

// Creates the main window with its controls, still hidden. Null when the window or one of
// its controls could not be created (nothing is left behind then).
MainWindow* CreateMainWindow(HINSTANCE instance);

// Tab and Shift+Tab find no tab stop in this window, so they are consumed before any control
// sees them. True when msg was such a key.
bool ConsumesTabKeyWin32(const MainWindow& main, const MSG& msg);

// Where a window of size width x height stands centred on a screen of screenWidth x screenHeight.
POINT CentredPosition(int screenWidth, int screenHeight, int width, int height);

}  // namespace ui
