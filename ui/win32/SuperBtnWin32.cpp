#include "SuperBtnWin32.h"

#include <commctrl.h>

#include <new>
#include <string>

#include "FormWin32.h"
#include "ui/Rules.h"

namespace ui {

namespace {

// What a button keeps beside the platform's own state: made when CreateSuperBtnWin32
// subclasses the button, freed at WM_NCDESTROY.
struct SuperBtnStateWin32 {
    WNDPROC buttonProc = nullptr;  // the platform's button procedure
    HWND tooltip = nullptr;
    bool mouseOver = false;
};

SuperBtnStateWin32* StateOfWin32(HWND button) {
    return reinterpret_cast<SuperBtnStateWin32*>(GetWindowLongPtrW(button, GWLP_USERDATA));
}

void SetMouseOverWin32(HWND button, SuperBtnStateWin32& state, bool over) {
    if (state.mouseOver == over) return;
    state.mouseOver = over;
    InvalidateRect(button, nullptr, FALSE);
}

void TrackMouseWin32(HWND button, SuperBtnStateWin32& state, WPARAM keys) {
    POINT cursor;
    const bool under = GetCursorPos(&cursor) && WindowFromPoint(cursor) == button;
    const bool wasOver = state.mouseOver;
    SetMouseOverWin32(button, state,
                      SuperBtnMouseOverAfterMove(wasOver, (keys & MK_LBUTTON) != 0, under));
    if (state.mouseOver && !wasOver) {
        // Ask for WM_MOUSELEAVE, which clears the flag when the pointer goes.
        TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, button, 0};
        (void)TrackMouseEvent(&track);  // without it, the next move off the button clears the flag
    }
}

LRESULT CALLBACK SuperBtnProcWin32(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
    SuperBtnStateWin32* state = StateOfWin32(button);
    if (state == nullptr) return DefWindowProcW(button, message, wParam, lParam);
    const WNDPROC buttonProc = state->buttonProc;

    if (state->tooltip != nullptr) {
        // The tooltip watches the pointer through the button's messages; it answers nothing.
        MSG relayed = {button, message, wParam, lParam, 0, {0, 0}};
        SendMessageW(state->tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
    }
    switch (message) {
        case WM_LBUTTONDBLCLK:
            // The button class turns the second press of a quick pair into a double-click
            // notice and no click; here every press is a press, so two clicks act twice.
            message = WM_LBUTTONDOWN;
            break;
        case WM_MOUSEMOVE: TrackMouseWin32(button, *state, wParam); break;
        case WM_MOUSELEAVE:
        case WM_KILLFOCUS:
        case WM_CANCELMODE: SetMouseOverWin32(button, *state, false); break;
        case WM_NCDESTROY:
            SetWindowLongPtrW(button, GWLP_USERDATA, 0);
            SetWindowLongPtrW(button, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(buttonProc));
            delete state;  // the tooltip, a window owned by the button, is already gone
            break;
    }
    return CallWindowProcW(buttonProc, button, message, wParam, lParam);
}

HWND CreateTooltipWin32(HWND button) {
    HWND tooltip = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                                   CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                   button, nullptr, nullptr, nullptr);
    if (tooltip == nullptr) return nullptr;
    TTTOOLINFOW tool = {};
    tool.cbSize = sizeof tool;
    tool.hwnd = button;
    tool.uId = 1;
    // The tooltip copies the text when the tool is added.
    std::wstring text = WideTextWin32(kTooltipText);
    tool.lpszText = text.data();
    GetClientRect(button, &tool.rect);
    SendMessageW(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    SendMessageW(tooltip, TTM_SETMAXTIPWIDTH, 0, kTooltipMaxWidth);
    SendMessageW(tooltip, TTM_ACTIVATE, TRUE, 0);
    return tooltip;
}

}  // namespace

HWND CreateSuperBtnWin32(HWND parent, int id, const wchar_t* caption, int x, int y, int width,
                         int height, HFONT font) {
    HWND button = CreateWindowExW(
        0, L"BUTTON", caption, WS_CHILD | BS_PUSHBUTTON | BS_OWNERDRAW, x, y, width, height, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    if (button == nullptr) return nullptr;
    auto* state = new (std::nothrow) SuperBtnStateWin32;
    if (state == nullptr) {
        DestroyWindow(button);
        return nullptr;
    }
    SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);  // no result
    SetWindowLongPtrW(button, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state));
    state->buttonProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(button, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SuperBtnProcWin32)));
    if (state->buttonProc == nullptr) {  // not subclassed: it would have no one to pass on to
        DestroyWindow(button);
        delete state;
        return nullptr;
    }
    // A button without its tooltip still works; the tooltip is only a hint.
    state->tooltip = CreateTooltipWin32(button);
    return button;
}

// Painting has no one to report a failed GDI call to; the next paint simply tries again.
void DrawSuperBtnWin32(const DRAWITEMSTRUCT& item) {
    const SuperBtnStateWin32* state = StateOfWin32(item.hwndItem);
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;
    const bool focused = (item.itemState & ODS_FOCUS) != 0;
    const SuperBtnLook look = SuperBtnLookFor(state && state->mouseOver, pressed, focused);
    HDC dc = item.hDC;

    HBRUSH face = CreateSolidBrush(ColourRefWin32(SuperBtnFill(look)));
    FillRect(dc, &item.rcItem, face ? face : static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    if (face) DeleteObject(face);

    wchar_t caption[64];
    const int length = GetWindowTextW(item.hwndItem, caption, 64);
    RECT area = item.rcItem;
    const Point offset = SuperBtnCaptionOffset(pressed);
    OffsetRect(&area, offset.x, offset.y);
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(item.hwndItem, WM_GETFONT, 0, 0));
    HGDIOBJ previousFont = font ? SelectObject(dc, font) : nullptr;
    // The wrapped block of lines is measured first, then centred vertically as one.
    RECT block = area;
    const UINT format = DT_WORDBREAK | DT_CENTER;
    const int blockHeight = DrawTextW(dc, caption, length, &block, format | DT_CALCRECT);
    RECT text = area;
    text.top = area.top + ((area.bottom - area.top) - blockHeight) / 2;
    text.bottom = text.top + blockHeight;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ColourRefWin32(SuperBtnCaptionColour(look)));
    DrawTextW(dc, caption, length, &text, format);
    if (previousFont) SelectObject(dc, previousFont);
}

}  // namespace ui
