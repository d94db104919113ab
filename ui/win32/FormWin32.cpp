#include "FormWin32.h"

namespace ui {

std::wstring WideTextWin32(const char* utf8) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    if (length <= 1) return {};  // empty, or not UTF-8: the form's texts are both known good
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide.data(), length);
    wide.resize(static_cast<std::size_t>(length) - 1);
    return wide;
}

HFONT CreateFontWin32(const Font& form) {
    const std::wstring face = WideTextWin32(form.face);
    HFONT font = CreateFontW(-form.height, 0, 0, 0, form.weight, FALSE, form.underline, FALSE,
                             DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             PROOF_QUALITY, DEFAULT_PITCH, face.c_str());
    return font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

void DeleteFontWin32(HFONT font) {
    // Stock objects are not ours to delete; DeleteObject ignores them anyway.
    if (font != nullptr) DeleteObject(font);
}

}  // namespace ui
