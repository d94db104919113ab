#include "ShapeBoxWin32.h"

#include "FormWin32.h"

namespace ui {

namespace {

// One brush of the fill colour for every shape box, made when the class is registered and
// kept as long as the process.
HBRUSH g_fieldBrush = nullptr;

HBRUSH FieldBrushWin32() { return g_fieldBrush; }

// Painting has no one to report a failed GDI call to; the next paint simply tries again.
void PaintShapeBoxWin32(HWND box) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(box, &paint);
    if (dc == nullptr) return;
    FillRect(dc, &paint.rcPaint, GetSysColorBrush(COLOR_BTNFACE));
    // The shape is the whole client rectangle, flat and without an outline.
    RECT client;
    GetClientRect(box, &client);
    FillRect(dc, &client, FieldBrushWin32());
    EndPaint(box, &paint);
}

LRESULT CALLBACK ShapeBoxProcWin32(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ERASEBKGND: return TRUE;  // WM_PAINT covers every pixel
        case WM_PAINT: PaintShapeBoxWin32(box); return 0;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT: {
            // A read-only edit box asks its parent for its colours with WM_CTLCOLORSTATIC.
            HDC dc = reinterpret_cast<HDC>(wParam);
            SetTextColor(dc, ColourRefWin32(kCodeColour));
            SetBkColor(dc, ColourRefWin32(kFieldColour));
            return reinterpret_cast<LRESULT>(FieldBrushWin32());
        }
    }
    return DefWindowProcW(box, message, wParam, lParam);
}

}  // namespace

bool RegisterShapeBoxWin32(HINSTANCE instance) {
    g_fieldBrush = CreateSolidBrush(ColourRefWin32(kFieldColour));
    if (g_fieldBrush == nullptr) return false;
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = ShapeBoxProcWin32;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    wc.lpszClassName = kShapeBoxClass;
    return RegisterClassExW(&wc) != 0;
}

}  // namespace ui
