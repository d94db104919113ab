// The shared behaviour table, run against the Win32 window with the system's own input
// (SendInput): the pointer, the buttons and the keys reach the window as a user's do, through
// the same message filter the program's loop uses.
#include <windows.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <ostream>
#include <string>

#include "MainWindowWin32.h"
#include "behaviour/BehaviourTable.h"
#include "ui/Form.h"

namespace ui {
// Printed by GoogleTest when a colour differs.
void PrintTo(const Rgb& c, std::ostream* out) {
    // Eight bytes: '#', six hex digits and the terminating zero.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", c.red, c.green, c.blue);
    *out << text;
}
}  // namespace ui

namespace {

using behaviour::Action;
using behaviour::Place;
using behaviour::Row;
using behaviour::Step;

// Requests are kept in the table's string form so they can be compared with a row's expected
// requests.
behaviour::Requests g_requests;

// Open requests go through RequestForOpen, which drops the show command, so rows compare only the
// address part.
const ui::DesktopServices& FakeServices() {
    static const ui::DesktopServices services{
        [] { return authcode::Text(behaviour::kCode); },
        [](const authcode::Text& text) {
            g_requests.push_back("copy:" + text);
            return true;
        },
        [](const authcode::Text& address, int) {
            g_requests.push_back(behaviour::RequestForOpen(address));
            return true;
        }};
    return services;
}

// Handles every message that has arrived, for at least milliseconds, as the program's loop
// would.
void Pump(HWND main, DWORD milliseconds) {
    // The unsigned subtraction stays correct across a GetTickCount wrap. The loop always runs at
    // least once and can overrun by about the 10 ms sleep.
    const DWORD start = GetTickCount();
    do {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) continue;  // a window of a finished row
            // Every message, whichever window it is for, passes through the program's filter with
            // the main window, just as in the real loop.
            ui::HandleMessageWin32(main, msg);
        }
        Sleep(10);
    } while (GetTickCount() - start < milliseconds);
}

// The screen point is used only with MOUSEEVENTF_ABSOLUTE; a relative or button-only event ignores
// it.
void SendMouse(DWORD flags, POINT screen = {}) {
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    if (flags & MOUSEEVENTF_ABSOLUTE) {
        // Absolute coordinates run from 0 to 65535 over the primary screen.
        input.mi.dx = MulDiv(screen.x, 65536, GetSystemMetrics(SM_CXSCREEN)) + 1;
        input.mi.dy = MulDiv(screen.y, 65536, GetSystemMetrics(SM_CYSCREEN)) + 1;
    }
    // An ASSERT in a helper returns only from the helper, so Row checks HasFatalFailure after each
    // action.
    ASSERT_EQ(SendInput(1, &input, sizeof input), 1u);
}

void SendKey(WORD key, bool up) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    ASSERT_EQ(SendInput(1, &input, sizeof input), 1u);
}

// Tab and ShiftTab map to the same key, because Perform adds Shift around it; any unlisted key
// gives 0.
WORD VirtualKey(behaviour::Key key) {
    switch (key) {
        case behaviour::Key::Space: return VK_SPACE;
        case behaviour::Key::Enter: return VK_RETURN;
        case behaviour::Key::Escape: return VK_ESCAPE;
        case behaviour::Key::F1: return VK_F1;
        case behaviour::Key::Tab:
        case behaviour::Key::ShiftTab: return VK_TAB;
    }
    return 0;
}

LRESULT CALLBACK PlainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

// Another top-level window of the program, away from the main window.
HWND CreateOtherWindow() {
    // The class is registered once per process. If that registration fails, every later call
    // returns nullptr and the ActivateOtherWindow step fails its assert.
    static const bool registered = [] {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = PlainWindowProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"BehaviourOtherWindow";
        return RegisterClassW(&wc) != 0;
    }();
    if (!registered) return nullptr;
    return CreateWindowExW(0, L"BehaviourOtherWindow", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                           0, 0, 60, 60, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

// Enumeration callback: the flag is reached through the LPARAM pointer, and returning TRUE lets
// the enumeration carry on to every window.
BOOL CALLBACK FindVisibleTooltip(HWND window, LPARAM found) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    if (std::wstring(name) == L"tooltips_class32" && IsWindowVisible(window)) {
        *reinterpret_cast<bool*>(found) = true;
    }
    return TRUE;
}

// Only this thread's windows are searched, because the controls' tooltips are created on the
// thread that runs the window.
bool TooltipVisible() {
    bool found = false;
    EnumThreadWindows(GetCurrentThreadId(), FindVisibleTooltip, reinterpret_cast<LPARAM>(&found));
    return found;
}

// UpdateWindow paints anything pending first, so the pixel at (2,2), just inside the control's
// edge, shows the current fill.
ui::Rgb PixelOf(HWND control) {
    UpdateWindow(control);
    HDC dc = GetDC(control);
    const COLORREF c = GetPixel(dc, 2, 2);
    ReleaseDC(control, dc);
    return {GetRValue(c), GetGValue(c), GetBValue(c)};
}

// ANSI text through a 64-byte buffer, so longer text comes back cut short.
std::string EditBoxText(HWND edit) {
    char text[64] = {};
    GetWindowTextA(edit, text, sizeof text);
    return text;
}

class BehaviourWin32Test : public testing::TestWithParam<const Row*> {
protected:
    // Each row gets a fresh window, made foreground, with the pointer on its face. The assert
    // catches the system refusing foreground, which would send the keys elsewhere.
    void SetUp() override {
        g_requests.clear();
        main_ = ui::CreateMainWindow(GetModuleHandleW(nullptr), FakeServices());
        ASSERT_NE(main_, nullptr);
        window_ = main_->window;
        ShowWindow(window_, SW_SHOW);
        SetForegroundWindow(window_);
        PointAt(Place::Face);
        Pump(window_, 200);
        ASSERT_EQ(GetForegroundWindow(), window_) << "the window could not be made the active one";
    }
    // A row that ended on Press still holds the left button down; it is released here so the next
    // row does not start with it held.
    void TearDown() override {
        if (leftHeld_) SendMouse(MOUSEEVENTF_LEFTUP);
        Pump(window_, 50);
        if (other_) DestroyWindow(other_);
        DestroyWindow(window_);
        Pump(window_, 50);
        // Apart from each other, so the first click of the next row is no double click.
        Sleep(GetDoubleClickTime() + 50);
    }

    // Table places are in the window's client coordinates; the input functions need screen
    // coordinates.
    POINT ScreenPoint(Place place) {
        const ui::Point p = behaviour::PointOf(place);
        POINT at{p.x, p.y};
        ClientToScreen(window_, &at);
        return at;
    }
    void PointAt(Place place) {
        SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, ScreenPoint(place));
    }

    void Perform(const Action& action) {
        switch (action.step) {
            case Step::PointAt: PointAt(action.place); break;
            case Step::Press:
                PointAt(action.place);
                SendMouse(MOUSEEVENTF_LEFTDOWN);
                leftHeld_ = true;
                break;
            case Step::Release:
                PointAt(action.place);
                SendMouse(MOUSEEVENTF_LEFTUP);
                leftHeld_ = false;
                break;
            case Step::Click:
                PointAt(action.place);
                SendMouse(MOUSEEVENTF_LEFTDOWN);
                SendMouse(MOUSEEVENTF_LEFTUP);
                break;
            // Two down-up pairs at one point, sent at once, fall within the double-click time.
            case Step::DoubleClick:
                PointAt(action.place);
                for (int i = 0; i < 2; ++i) {
                    SendMouse(MOUSEEVENTF_LEFTDOWN);
                    SendMouse(MOUSEEVENTF_LEFTUP);
                }
                break;
            case Step::PressKey: {
                const bool shift = action.key == behaviour::Key::ShiftTab;
                if (shift) SendKey(VK_SHIFT, false);
                SendKey(VirtualKey(action.key), false);
                SendKey(VirtualKey(action.key), true);
                if (shift) SendKey(VK_SHIFT, true);
                break;
            }
            // other_ is kept so TearDown can destroy it. The assert catches the case where the
            // switch did not take effect.
            case Step::ActivateOtherWindow:
                other_ = CreateOtherWindow();
                ASSERT_NE(other_, nullptr);
                SetForegroundWindow(other_);
                Pump(window_, 200);
                ASSERT_EQ(GetForegroundWindow(), other_);
                break;
            // The first 50 ms let the pointer settle on the button; the 1500 ms afterwards lets
            // the tooltip's delay run out.
            case Step::RestPointer:
                PointAt(action.place);
                Pump(window_, 50);
                // A small move on the button, as a resting hand makes, then past the tooltip delay.
                SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE,
                          {ScreenPoint(action.place).x + 1, ScreenPoint(action.place).y});
                Pump(window_, 1500);
                break;
        }
        Pump(window_, 150);
    }

    // Handles messages until done() holds, for two seconds at most.
    template <typename Condition>
    void Eventually(Condition done) {
        // At most 100 rounds of 20 ms, which is two seconds; it stops as soon as done() holds.
        for (int i = 0; i < 100 && !done(); ++i) Pump(window_, 20);
    }

    ui::MainWindow* main_ = nullptr;
    HWND window_ = nullptr;
    HWND other_ = nullptr;
    bool leftHeld_ = false;
};

// The edit box is filled from the row before any action. Each check after the actions runs only if
// the row gives an expected value for it.
TEST_P(BehaviourWin32Test, Row) {
    const Row& row = *GetParam();
    ASSERT_TRUE(SetWindowTextA(main_->编辑框_认证码, row.editBox.c_str()));
    for (const Action& action : row.actions) {
        Perform(action);
        if (HasFatalFailure()) return;
    }
    ASSERT_TRUE(IsWindow(window_)) << "the window was closed";
    // The system notices that the pointer left a button on a timer of its own, so a colour is
    // waited for a while before it counts as wrong.
    if (row.copyButtonFill) {
        Eventually([&] { return PixelOf(main_->按钮_复制认证码) == *row.copyButtonFill; });
        // The check is repeated after waiting so that a timeout fails with both colours printed,
        // through PrintTo.
        EXPECT_EQ(PixelOf(main_->按钮_复制认证码), *row.copyButtonFill);
    }
    if (row.openPageButtonFill) {
        Eventually([&] { return PixelOf(main_->按钮_跳到认证) == *row.openPageButtonFill; });
        EXPECT_EQ(PixelOf(main_->按钮_跳到认证), *row.openPageButtonFill);
    }
    if (row.requests) {
        EXPECT_EQ(g_requests, *row.requests);
    }
    if (row.tooltipShown) {
        EXPECT_EQ(TooltipVisible(), *row.tooltipShown);
    }
    if (row.editBoxAfter) {
        EXPECT_EQ(EditBoxText(main_->编辑框_认证码), *row.editBoxAfter);
    }
}

std::vector<const Row*> AllRows() {
    std::vector<const Row*> rows;
    for (const Row& row : behaviour::Rows()) rows.push_back(&row);
    return rows;
}

// GoogleTest accepts only letters, digits and underscores in names, so each other byte becomes
// '_'; for example, "no window" becomes "no_window".
std::string RowName(const testing::TestParamInfo<const Row*>& info) {
    std::string name;
    for (char c : info.param->name) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Table, BehaviourWin32Test, testing::ValuesIn(AllRows()), RowName);

}  // namespace
