/*
 * Tests the Win32 main window built by CreateMainWindow against the form data in the tests/ui
 * geometry table: outer size, styles, parents, placement, captions, stacking order and fonts. A
 * fixture creates a fresh window for each test and afterwards destroys it and removes the WM_QUIT
 * that destruction posts, so no quit message is left in the thread's queue. The last test drives
 * the shared handlers through CodeWindowOf and the system services, then reads back the edit box
 * and the clipboard.
 */
#include "MainWindowWin32.h"

#include <gtest/gtest.h>

#include <string>

#include "FormWin32.h"
#include "HyperLinkerWin32.h"
#include "authcode/MachineAuthCode.h"
#include "platform/Platform.h"
#include "tests/ui/WindowGeometry.h"

namespace ui {
namespace {

// Reads at most 127 characters plus the terminator; a longer text comes back cut short and shows
// up as a mismatch.
std::wstring TextOf(HWND window) {
    wchar_t text[128] = {};
    GetWindowTextW(window, text, 128);
    return text;
}

// A control's rectangle in its parent's client coordinates.
RECT RectInParent(HWND control) {
    RECT r;
    GetWindowRect(control, &r);
    // Treats the RECT as two POINTs, left-top and right-bottom, and maps both from screen
    // coordinates into the parent's client coordinates.
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

LOGFONTW FontOf(HWND control) {
    LOGFONTW font = {};
    // WM_GETFONT gives the control's font handle and GetObjectW fills in its logical description;
    // with no font, the zeroed struct stays empty and the checks fail.
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font,
               &font);
    return font;
}

// The main window for one test, destroyed afterwards together with the quit message it posts.
class MainWindowTest : public testing::Test {
protected:
    void SetUp() override {
        main_ = CreateMainWindow(GetModuleHandleW(nullptr), SystemDesktopServices());
        ASSERT_NE(main_, nullptr);
    }
    void TearDown() override {
        // Skipped when SetUp failed and main_ is still null.
        if (main_) DestroyWindow(main_->window);
        MSG quit;
        // Takes one WM_QUIT out of this thread's queue.
        PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    }
    MainWindow* main_ = nullptr;
};

TEST_F(MainWindowTest, WindowAndControlsStandAsTheFormSays) {
    const MainWindow& m = *main_;
    EXPECT_FALSE(IsWindowVisible(m.window)) << "the window is shown only after the code is in";
    RECT outer;
    GetWindowRect(m.window, &outer);
    EXPECT_EQ(outer.right - outer.left, test::kOuterSize.width);
    EXPECT_EQ(outer.bottom - outer.top, test::kOuterSize.height);
    const LONG style = GetWindowLongW(m.window, GWL_STYLE);
    EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN),
              WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN);
    EXPECT_EQ(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0);
    EXPECT_EQ(GetWindow(m.window, GW_OWNER), nullptr);
    EXPECT_EQ(TextOf(m.window), L"股票行情接口取认证特征码");

    // Indexed by the geometry table's control value, so this array must list the five controls in
    // that order.
    const HWND handles[] = {m.外形框_本机认证码, m.编辑框_认证码, m.按钮_复制认证码,
                            m.按钮_跳到认证, m.超级链接框_认证};
    // Turns a parent name from the table into a handle: "MainWindow" gives the window itself, a
    // control name gives that control, and an unknown name gives a null handle that fails the
    // parent check.
    const auto handleOf = [&](const char* name) {
        if (std::string(name) == "MainWindow") return m.window;
        for (const test::ControlGeometry& c : test::kControlGeometry) {
            if (std::string(name) == c.name) return handles[static_cast<int>(c.control)];
        }
        return HWND{};
    };
    for (const test::ControlGeometry& c : test::kControlGeometry) {
        const HWND hwnd = handles[static_cast<int>(c.control)];
        EXPECT_EQ(GetParent(hwnd), handleOf(c.parent)) << c.name;
        const RECT r = RectInParent(hwnd);
        EXPECT_EQ(r.left, c.inParent.left) << c.name;
        EXPECT_EQ(r.top, c.inParent.top) << c.name;
        // The table stores width and height, so right and bottom are compared with left plus width
        // and top plus height.
        EXPECT_EQ(r.right, c.inParent.left + c.inParent.width) << c.name;
        EXPECT_EQ(r.bottom, c.inParent.top + c.inParent.height) << c.name;
        EXPECT_EQ(TextOf(hwnd), WideTextWin32(c.caption)) << c.name;
        const LONG controlStyle = GetWindowLongW(hwnd, GWL_STYLE);
        EXPECT_EQ((controlStyle & WS_VISIBLE) != 0, c.visible) << c.name;
        // No control may be reached with the tab key or be disabled.
        EXPECT_EQ(controlStyle & (WS_TABSTOP | WS_DISABLED), 0) << c.name;
    }
    // A click over the hidden link reaches the copy button, which lies below it.
    const POINT over{test::kOverHiddenLinkAndCopyButton.x, test::kOverHiddenLinkAndCopyButton.y};
    // CWP_SKIPINVISIBLE lets the lookup pass through the hidden link, so the visible button
    // beneath it is found.
    EXPECT_EQ(ChildWindowFromPointEx(m.window, over, CWP_SKIPINVISIBLE), m.按钮_复制认证码);

    // Stacking: the shape box on top, then the two buttons, the hidden link at the bottom.
    HWND expectedOrder[] = {m.外形框_本机认证码, m.按钮_复制认证码, m.按钮_跳到认证,
                            m.超级链接框_认证};
    // Walks the window's direct children from the top of the stacking order. The edit box is not
    // among them, because its parent is the shape box.
    HWND child = GetWindow(m.window, GW_CHILD);
    for (HWND expected : expectedOrder) {
        EXPECT_EQ(child, expected);
        child = GetWindow(child, GW_HWNDNEXT);
    }
    EXPECT_EQ(child, nullptr);

    const LONG edit = GetWindowLongW(m.编辑框_认证码, GWL_STYLE);
    const LONG editWanted = ES_MULTILINE | ES_READONLY | ES_CENTER | ES_NOHIDESEL;
    EXPECT_EQ(edit & editWanted, editWanted);
    EXPECT_EQ(edit & (WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_AUTOHSCROLL), 0);
    for (HWND button : {m.按钮_复制认证码, m.按钮_跳到认证}) {
        // BS_OWNERDRAW means the program draws the buttons itself, not the system button style.
        EXPECT_EQ(GetWindowLongW(button, GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
    }
    EXPECT_EQ(HyperLinkerAddressWin32(m.超级链接框_认证), "http://" AUTH_SITE_HOST "/authkolvan");
}

TEST_F(MainWindowTest, FontsAskForTheCharacterHeight) {
    struct Case {
        HWND control;
        LONG height;
    };
    // Negative heights ask for the character height rather than the cell height: -14 for the edit
    // box and -12 for the buttons, the form's 14 and 12.
    for (const Case& c : {Case{main_->编辑框_认证码, -14}, Case{main_->按钮_复制认证码, -12},
                          Case{main_->按钮_跳到认证, -12}}) {
        const LOGFONTW font = FontOf(c.control);
        EXPECT_EQ(font.lfHeight, c.height);
        EXPECT_EQ(font.lfWeight, FW_NORMAL);
        EXPECT_FALSE(font.lfItalic || font.lfUnderline || font.lfStrikeOut);
        EXPECT_EQ(font.lfCharSet, DEFAULT_CHARSET);
        EXPECT_EQ(font.lfQuality, PROOF_QUALITY);
        EXPECT_EQ(std::wstring(font.lfFaceName), L"微软雅黑");
    }
}

// Returns a marker text instead of failing when the clipboard is busy or holds no CF_TEXT, so a
// failed comparison shows the reason.
std::string ClipboardText() {
    if (!OpenClipboard(nullptr)) return "<clipboard busy>";
    std::string result = "<no text>";
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        if (const char* text = static_cast<const char*>(GlobalLock(data))) {
            result = text;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return result;
}

TEST_F(MainWindowTest, HandlersShowAndCopyWhatTheEditBoxHolds) {
    ShowAuthCode(CodeWindowOf(*main_), SystemDesktopServices());
    // The shown code is compared with one computed again from the same processor registers and
    // hash routine.
    char shown[32] = {};
    GetWindowTextA(main_->编辑框_认证码, shown, sizeof shown);
    EXPECT_EQ(std::string(shown),
              authcode::MachineAuthCode(platform::ProcessorIdRegisters, platform::HashBytes));

    // Fills the clipboard first so the test can see the copy replace earlier contents.
    ASSERT_TRUE(platform::PutTextOnClipboard("earlier contents"));
    CopyAuthCode(CodeWindowOf(*main_), SystemDesktopServices());
    EXPECT_EQ(ClipboardText(), shown);

    SetWindowTextA(main_->编辑框_认证码, "-");
    CopyAuthCode(CodeWindowOf(*main_), SystemDesktopServices());
    EXPECT_EQ(ClipboardText(), "-");

    // An empty box copies nothing: the clipboard keeps what it had.
    ASSERT_TRUE(platform::PutTextOnClipboard("earlier contents"));
    SetWindowTextA(main_->编辑框_认证码, "");
    CopyAuthCode(CodeWindowOf(*main_), SystemDesktopServices());
    EXPECT_EQ(ClipboardText(), "earlier contents");
}

}  // namespace
}  // namespace ui
