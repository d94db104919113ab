#include "MainWindowWin32.h"

#include <commctrl.h>

#include <new>

#include "HandlersWin32.h"
#include "HyperLinkerWin32.h"
#include "LayoutWin32.h"
#include "ShapeBoxWin32.h"
#include "SuperBtnWin32.h"

namespace ui {

namespace {

constexpr wchar_t kMainWindowClass[] = L"AuthCodeMainWindow";
constexpr DWORD kMainWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;

MainWindow* MainOfWin32(HWND window) {
    return reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// The height is negative so that it selects the characters' height, not the cell's.
HFONT CreateFontWin32(int height) {
    HFONT font = CreateFontW(-height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY,
                             DEFAULT_PITCH, kFontFace);
    return font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

void DeleteFontWin32(HFONT font) {
    // Stock objects are not ours to delete; DeleteObject ignores them anyway.
    if (font != nullptr) DeleteObject(font);
}

LRESULT CALLBACK MainWindowProcWin32(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            if (HIWORD(wParam) == BN_CLICKED) {
                MainWindow* main = MainOfWin32(window);
                if (main == nullptr) break;
                if (LOWORD(wParam) == kCopyButtonId) CopyAuthCode(*main);
                if (LOWORD(wParam) == kOpenButtonId) CopyAndOpenAuthPage(*main);
                return 0;
            }
            break;
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (item->CtlType == ODT_BUTTON) {
                DrawSuperBtnWin32(*item);
                return TRUE;
            }
            break;
        }
        case WM_HELP:
            return TRUE;  // there is no help
        case WM_DESTROY:
            // The only window of the program: its end is the program's.
            PostQuitMessage(0);
            return 0;
        case WM_NCDESTROY:
            if (MainWindow* main = MainOfWin32(window)) {
                DeleteFontWin32(main->editFont);
                DeleteFontWin32(main->buttonFont);
                delete main;
                SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            }
            break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

bool RegisterMainWindowWin32(HINSTANCE instance) {
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = MainWindowProcWin32;
    wc.hInstance = instance;
    // Loaded once per process, at the two sizes the title bar and the taskbar use.
    wc.hIcon = static_cast<HICON>(LoadImageW(instance, L"DEFAULT_ICON", IMAGE_ICON, 32, 32, 0));
    wc.hIconSm = static_cast<HICON>(LoadImageW(instance, L"DEFAULT_ICON", IMAGE_ICON, 16, 16, 0));
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kMainWindowClass;
    return RegisterClassExW(&wc) != 0;
}

bool RegisterClassesWin32(HINSTANCE instance) {
    static bool registered = false;
    if (!registered) {
        INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES};
        // Only the tooltips come from the common controls; without them the buttons still work.
        (void)InitCommonControlsEx(&controls);
        registered = RegisterMainWindowWin32(instance) && RegisterShapeBoxWin32(instance) &&
                     RegisterHyperLinkerWin32(instance);
    }
    return registered;
}

bool CreateControlsWin32(MainWindow& main, HINSTANCE instance) {
    HWND w = main.window;
    main.editFont = CreateFontWin32(kEditFontHeight);
    main.buttonFont = CreateFontWin32(kButtonFontHeight);

    // In form order, all hidden at first and as children of the main window.
    main.外形框_本机认证码 = CreateWindowExW(0, kShapeBoxClass, nullptr, WS_CHILD | WS_CLIPCHILDREN,
                                       54, 21, 141, 32, w, nullptr, instance, nullptr);
    main.编辑框_认证码 = CreateWindowExW(
        0, L"EDIT", kEditBoxInitialText,
        WS_CHILD | ES_MULTILINE | ES_READONLY | ES_CENTER | ES_NOHIDESEL, 61, 24, 127, 26, w,
        nullptr, instance, nullptr);
    main.按钮_复制认证码 = CreateSuperBtnWin32(w, kCopyButtonId, kCopyCaption, 13, 76, 103, 32,
                                         main.buttonFont);
    main.按钮_跳到认证 = CreateSuperBtnWin32(w, kOpenButtonId, kOpenCaption, 124, 76, 103, 32,
                                       main.buttonFont);
    main.超级链接框_认证 = CreateWindowExW(0, kHyperLinkerClass, kLinkCaption, WS_CHILD, 8, 88, 109,
                                     16, w, nullptr, instance,
                                     const_cast<char*>(kAuthPageAddress));
    if (!main.外形框_本机认证码 || !main.编辑框_认证码 || !main.按钮_复制认证码 ||
        !main.按钮_跳到认证 || !main.超级链接框_认证) {
        return false;
    }

    // These messages have no failure result.
    SendMessageW(main.编辑框_认证码, WM_SETFONT, reinterpret_cast<WPARAM>(main.editFont), FALSE);
    SendMessageW(main.编辑框_认证码, EM_SETSEL, 0, 0);
    SendMessageW(main.编辑框_认证码, EM_SCROLLCARET, 0, 0);
    // The edit box lies in the shape box, which gives it its colours.
    if (SetParent(main.编辑框_认证码, main.外形框_本机认证码) == nullptr) return false;
    SetWindowPos(main.编辑框_认证码, nullptr, 7, 3, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

    // Position and stacking only change the look; a control that did not move still works.
    // Stacking: the first in form order on top, each following one directly below.
    constexpr UINT keep = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    SetWindowPos(main.外形框_本机认证码, HWND_TOP, 0, 0, 0, 0, keep);
    SetWindowPos(main.按钮_复制认证码, main.外形框_本机认证码, 0, 0, 0, 0, keep);
    SetWindowPos(main.按钮_跳到认证, main.按钮_复制认证码, 0, 0, 0, 0, keep);
    SetWindowPos(main.超级链接框_认证, main.按钮_跳到认证, 0, 0, 0, 0, keep);

    for (HWND control : {main.外形框_本机认证码, main.编辑框_认证码, main.按钮_复制认证码,
                         main.按钮_跳到认证}) {
        ShowWindow(control, SW_SHOWNA);
    }
    return true;
}

}  // namespace

POINT CentredPosition(int screenWidth, int screenHeight, int width, int height) {
    return POINT{(screenWidth - width) / 2, (screenHeight - height) / 2};
}

MainWindow* CreateMainWindow(HINSTANCE instance) {
    if (!RegisterClassesWin32(instance)) return nullptr;
    auto* main = new (std::nothrow) MainWindow;
    if (main == nullptr) return nullptr;

    const POINT at = CentredPosition(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                     kWindowWidth, kWindowHeight);
    main->window = CreateWindowExW(0, kMainWindowClass, kWindowTitle, kMainWindowStyle, at.x,
                                   at.y, kWindowWidth, kWindowHeight, nullptr, nullptr, instance,
                                   nullptr);
    if (main->window == nullptr) {
        delete main;
        return nullptr;
    }
    // From here on the window owns `main` and frees it when it is destroyed.
    SetWindowLongPtrW(main->window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(main));

    RECT outer;
    if (GetWindowRect(main->window, &outer) &&
        (outer.right - outer.left != kWindowWidth || outer.bottom - outer.top != kWindowHeight)) {
        SetWindowPos(main->window, nullptr, at.x, at.y, kWindowWidth, kWindowHeight,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (!CreateControlsWin32(*main, instance)) {
        DestroyWindow(main->window);
        // The destroyed window posted the quit message meant for a finished run; take it back.
        MSG quit;
        (void)PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
        return nullptr;
    }
    return main;
}

bool ConsumesTabKeyWin32(const MainWindow& main, const MSG& msg) {
    // VK_TAB and the tab character are both 9.
    if (msg.wParam != VK_TAB) return false;
    if (msg.message != WM_KEYDOWN && msg.message != WM_KEYUP && msg.message != WM_CHAR) {
        return false;
    }
    return msg.hwnd == main.window || IsChild(main.window, msg.hwnd);
}

}  // namespace ui
