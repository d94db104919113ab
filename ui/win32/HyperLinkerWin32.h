// HyperLinker: a hidden control that only holds a web address.
#pragma once

#include <windows.h>

#include "authcode/Text.h"

namespace ui {

inline constexpr wchar_t kHyperLinkerClass[] = L"HyperLinker";

bool RegisterHyperLinkerWin32(HINSTANCE instance);

// The address is given at creation as the lpParam of CreateWindowEx (a const char*).
authcode::Text HyperLinkerAddressWin32(HWND linker);

}  // namespace ui
