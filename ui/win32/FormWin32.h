// The form's values as Win32 takes them.
#pragma once

#include <windows.h>

#include <string>

#include "ui/Form.h"

namespace ui {

inline constexpr COLORREF ColourRefWin32(Rgb colour) {
    return RGB(colour.red, colour.green, colour.blue);
}

// The form's UTF-8 texts as the wide texts of the Unicode window procedures, so the Chinese
// captions read right whatever the system's code page.
std::wstring WideTextWin32(const char* utf8);

// The font asked for by its character height (a negative height selects the characters, not
// the cell); the platform's default GUI font when it cannot be made.
HFONT CreateFontWin32(const Font& font);
void DeleteFontWin32(HFONT font);

}  // namespace ui
