#include "MainWindowWin32.h"

#include <commctrl.h>

#include <memory>
#include <new>
#include <string>

#include "FormWin32.h"
#include "HyperLinkerWin32.h"
#include "ShapeBoxWin32.h"
#include "SuperBtnWin32.h"
#include "ui/Rules.h"

namespace ui {

namespace {

constexpr wchar_t kMainWindowClass[] = L"AuthCodeMainWindow";
constexpr DWORD kMainWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
// Command identifiers of the two buttons.
constexpr int kCopyButtonId = 3;
constexpr int kOpenButtonId = 4;

MainWindow* MainOfWin32(HWND window) {
    return reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

LRESULT CALLBACK MainWindowProcWin32(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_NCCREATE: {
            // The window takes over its state here, so that every later message, the
            // WM_NCDESTROY of a creation that fails included, finds it; CreateMainWindow passes
            // it in its owner, which gives it up.
            auto* pending = static_cast<std::unique_ptr<MainWindow>*>(
                reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
            if (pending != nullptr && *pending) {
                MainWindow* main = pending->release();
                main->window = window;
                SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(main));
            }
            break;
        }
        case WM_COMMAND:
            if (HIWORD(wParam) == BN_CLICKED) {
                MainWindow* main = MainOfWin32(window);
                if (main == nullptr) break;
                const CodeWindow code = CodeWindowOf(*main);
                if (LOWORD(wParam) == kCopyButtonId) CopyAuthCode(code, *main->services);
                if (LOWORD(wParam) == kOpenButtonId) CopyAndOpenAuthPage(code, *main->services);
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
        case WM_HELP: return TRUE;  // there is no help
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

HWND CreateControlWin32(const wchar_t* windowClass, Control which, DWORD style, HWND parent,
                        HINSTANCE instance, void* createParam) {
    const Rect r = RectInWindow(which);
    const std::wstring caption = WideTextWin32(FormOf(which).caption);
    return CreateWindowExW(0, windowClass, caption.c_str(), WS_CHILD | style, r.left, r.top,
                           r.width, r.height, parent, nullptr, instance, createParam);
}

HWND CreateButtonWin32(MainWindow& main, Control which, int id) {
    const Rect r = RectInWindow(which);
    const std::wstring caption = WideTextWin32(FormOf(which).caption);
    return CreateSuperBtnWin32(main.window, id, caption.c_str(), r.left, r.top, r.width, r.height,
                               main.buttonFont);
}

bool CreateControlsWin32(MainWindow& main, HINSTANCE instance) {
    HWND w = main.window;
    main.editFont = CreateFontWin32(kEditBoxFont);
    main.buttonFont = CreateFontWin32(kButtonFont);

    // In form order, all hidden at first and as children of the main window.
    main.外形框_本机认证码 = CreateControlWin32(kShapeBoxClass, Control::ShapeBox, WS_CLIPCHILDREN,
                                                w, instance, nullptr);
    main.编辑框_认证码 = CreateControlWin32(L"EDIT", Control::EditBox,
                                            ES_MULTILINE | ES_READONLY | ES_CENTER | ES_NOHIDESEL,
                                            w, instance, nullptr);
    main.按钮_复制认证码 = CreateButtonWin32(main, Control::CopyButton, kCopyButtonId);
    main.按钮_跳到认证 = CreateButtonWin32(main, Control::OpenPageButton, kOpenButtonId);
    main.超级链接框_认证 = CreateControlWin32(kHyperLinkerClass, Control::AuthPageLink, 0, w,
                                              instance, const_cast<char*>(kAuthPageAddress));
    const HWND inFormOrder[kControlCount] = {main.外形框_本机认证码, main.编辑框_认证码,
                                             main.按钮_复制认证码, main.按钮_跳到认证,
                                             main.超级链接框_认证};
    for (HWND control : inFormOrder) {
        if (control == nullptr) return false;
    }

    // These messages have no failure result.
    SendMessageW(main.编辑框_认证码, WM_SETFONT, reinterpret_cast<WPARAM>(main.editFont), FALSE);
    SendMessageW(main.编辑框_认证码, EM_SETSEL, 0, 0);
    SendMessageW(main.编辑框_认证码, EM_SCROLLCARET, 0, 0);
    // The edit box lies in the shape box, which gives it its colours.
    if (SetParent(main.编辑框_认证码, main.外形框_本机认证码) == nullptr) return false;
    const Rect inBox = FormOf(Control::EditBox).rect;
    SetWindowPos(main.编辑框_认证码, nullptr, inBox.left, inBox.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

    // Position and stacking only change the look; a control that did not move still works.
    // Stacking: the first in form order on top, each following one directly below.
    constexpr UINT keep = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    HWND above = HWND_TOP;
    for (int i = 0; i < kControlCount; ++i) {
        const ControlForm& form = FormOf(static_cast<Control>(i));
        if (form.inShapeBox) continue;
        SetWindowPos(inFormOrder[i], above, 0, 0, 0, 0, keep);
        above = inFormOrder[i];
    }
    for (int i = 0; i < kControlCount; ++i) {
        if (FormOf(static_cast<Control>(i)).visible) ShowWindow(inFormOrder[i], SW_SHOWNA);
    }
    return true;
}

// The edit box's text as 8-bit text in the system's code page.
authcode::Text ReadCodeWin32(void* window) {
    HWND edit = static_cast<MainWindow*>(window)->编辑框_认证码;
    const int length = GetWindowTextLengthA(edit);
    if (length <= 0) return {};
    authcode::Text text(static_cast<std::size_t>(length) + 1, '\0');
    const int copied = GetWindowTextA(edit, text.data(), length + 1);
    text.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
    return text;
}

void WriteCodeWin32(void* window, const authcode::Text& code) {
    // A box that refuses the text keeps its initial one; there is nothing better to show.
    (void)SetWindowTextA(static_cast<MainWindow*>(window)->编辑框_认证码, code.c_str());
}

authcode::Text WebAddressWin32(void* window) {
    return HyperLinkerAddressWin32(static_cast<MainWindow*>(window)->超级链接框_认证);
}

}  // namespace

CodeWindow CodeWindowOf(MainWindow& main) {
    return {&main, ReadCodeWin32, WriteCodeWin32, WebAddressWin32};
}

MainWindow* CreateMainWindow(HINSTANCE instance, const DesktopServices& services) {
    if (!RegisterClassesWin32(instance)) return nullptr;
    std::unique_ptr<MainWindow> pending(new (std::nothrow) MainWindow);
    if (!pending) return nullptr;
    pending->services = &services;
    MainWindow* main = pending.get();

    const Point at =
        CentredWindowPosition({0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
    const Size outer = kWindowOuterSize;
    const std::wstring title = WideTextWin32(kWindowTitle);
    // From WM_NCCREATE on the window owns `main` and frees it when it is destroyed; a creation
    // that fails before that leaves it in `pending`, which frees it.
    if (CreateWindowExW(0, kMainWindowClass, title.c_str(), kMainWindowStyle, at.x, at.y,
                        outer.width, outer.height, nullptr, nullptr, instance,
                        &pending) == nullptr) {
        return nullptr;
    }

    RECT created;
    if (GetWindowRect(main->window, &created) && (created.right - created.left != outer.width ||
                                                  created.bottom - created.top != outer.height)) {
        SetWindowPos(main->window, nullptr, at.x, at.y, outer.width, outer.height,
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

void HandleMessageWin32(HWND mainWindow, const MSG& msg) {
    // VK_TAB and the tab character are both 9.
    const bool tabKey = msg.wParam == VK_TAB && (msg.message == WM_KEYDOWN ||
                                                 msg.message == WM_KEYUP || msg.message == WM_CHAR);
    if (tabKey && (msg.hwnd == mainWindow || IsChild(mainWindow, msg.hwnd))) return;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

}  // namespace ui
