// SuperBtn: a flat owner-drawn push button that lights up under the mouse and has a tooltip.
#pragma once

#include <windows.h>

namespace ui {

// A push button of the platform's own class, drawn by its parent (see DrawSuperBtnWin32),
// with mouse-over tracking and one tooltip. Null when it could not be created.
HWND CreateSuperBtnWin32(HWND parent, int id, const wchar_t* caption, int x, int y, int width,
                         int height, HFONT font);

// Paints the button described by a WM_DRAWITEM that its parent received.
void DrawSuperBtnWin32(const DRAWITEMSTRUCT& item);

}  // namespace ui
