/*
 * Holds a web address in a hidden window class. The address given at creation is copied into a
 * heap string on WM_NCCREATE, kept in the window's user data, read back by HyperLinkerAddressWin32
 * and freed on WM_NCDESTROY. RegisterHyperLinkerWin32 must succeed before any such window is
 * created.
 */
#include "HyperLinkerWin32.h"

#include <new>

namespace ui {

namespace {

authcode::Text* AddressOfWin32(HWND linker) {
    return reinterpret_cast<authcode::Text*>(GetWindowLongPtrW(linker, GWLP_USERDATA));
}

LRESULT CALLBACK HyperLinkerProcWin32(HWND linker, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_NCCREATE: {
            const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            const char* address = static_cast<const char*>(create->lpCreateParams);
            // A null create parameter gives an empty address. A failed allocation returns FALSE,
            // so the creation fails with nothing stored.
            auto* held = new (std::nothrow) authcode::Text(address ? address : "");
            if (held == nullptr) return FALSE;  // the window is not created
            SetWindowLongPtrW(linker, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(held));
            break;
        }
        case WM_NCDESTROY:
            // Zeroing the slot afterwards makes any later read give an empty text.
            delete AddressOfWin32(linker);
            SetWindowLongPtrW(linker, GWLP_USERDATA, 0);
            break;
    }
    return DefWindowProcW(linker, message, wParam, lParam);
}

}  // namespace

bool RegisterHyperLinkerWin32(HINSTANCE instance) {
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = HyperLinkerProcWin32;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32649));  // IDC_HAND
    wc.lpszClassName = kHyperLinkerClass;
    return RegisterClassExW(&wc) != 0;
}

authcode::Text HyperLinkerAddressWin32(HWND linker) {
    const authcode::Text* address = AddressOfWin32(linker);
    return address ? *address : authcode::Text();
}

}  // namespace ui
