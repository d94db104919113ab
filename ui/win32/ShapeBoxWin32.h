// ShapeBox: a flat filled rectangle that also colours the read-only edit box it holds.
#pragma once

#include <windows.h>

namespace ui {

inline constexpr wchar_t kShapeBoxClass[] = L"ShapeBox";

bool RegisterShapeBoxWin32(HINSTANCE instance);

}  // namespace ui
