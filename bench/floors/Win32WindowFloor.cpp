// The Windows window's floor: a bare Win32 window with the form's title, size and fonts, the
// code in a plain edit control and the two captions on plain buttons. The code comes from two
// CPUID instructions and one MD5 through CryptoAPI, bound by name. authcode.exe is timed
// against it from exec until its window is mapped.
#include <windows.h>

#include <cpuid.h>

#include <cstdio>
#include <string>

#include "ui/Form.h"

namespace {

std::wstring Wide(const char* utf8) {
    wchar_t buffer[256];
    // Length -1 converts up to and including the zero byte, which n counts, hence n-1; text that
    // does not fit 256 characters or fails to convert yields an empty string.
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, buffer, 256);
    return n > 0 ? std::wstring(buffer, n - 1) : std::wstring();
}

HFONT FontOf(const ui::Font& form) {
    // A negative height asks GDI for that character height in pixels rather than cell height.
    return CreateFontW(-form.height, 0, 0, 0, form.weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY, DEFAULT_PITCH,
                       Wide(form.face).c_str());
}

using Acquire = BOOL(WINAPI*)(ULONG_PTR*, LPCSTR, LPCSTR, DWORD, DWORD);
using Create = BOOL(WINAPI*)(ULONG_PTR, ALG_ID, ULONG_PTR, DWORD, ULONG_PTR*);
using HashData = BOOL(WINAPI*)(ULONG_PTR, const BYTE*, DWORD, DWORD);
using GetParam = BOOL(WINAPI*)(ULONG_PTR, DWORD, BYTE*, DWORD*, DWORD);
using Destroy = BOOL(WINAPI*)(ULONG_PTR);
using Release = BOOL(WINAPI*)(ULONG_PTR, DWORD);

// The routine's address as its own type; through void* since FARPROC has no arguments.
template <typename Routine>
Routine Bound(HMODULE library, const char* name) {
    return reinterpret_cast<Routine>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

// The code, or "-" when the service fails.
std::string Code() {
    // Builds the same 41-byte text as CodeFloor, from the same four registers in the same order.
    unsigned a1, b1, c1, d1, a3, b3, c3, d3;
    __cpuid_count(1, 0, a1, b1, c1, d1);
    __cpuid_count(3, 0, a3, b3, c3, d3);
    char text[42];
    std::snprintf(text, sizeof text, "%08X-%08X-%08X-%08X826194", d1, a1, d3, c3);

    HMODULE advapi = LoadLibraryW(L"advapi32.dll");
    if (advapi == nullptr) return "-";
    auto acquire = Bound<Acquire>(advapi, "CryptAcquireContextA");
    auto create = Bound<Create>(advapi, "CryptCreateHash");
    auto hashData = Bound<HashData>(advapi, "CryptHashData");
    auto getParam = Bound<GetParam>(advapi, "CryptGetHashParam");
    auto destroy = Bound<Destroy>(advapi, "CryptDestroyHash");
    auto release = Bound<Release>(advapi, "CryptReleaseContext");
    // If any routine is missing there is no digest, and the result is "-" just as for a failed
    // hash.
    if (!acquire || !create || !hashData || !getParam || !destroy || !release) return "-";
    ULONG_PTR provider = 0, hash = 0;
    BYTE md[16];
    DWORD size = sizeof md;
    bool hashed = false;
    // CRYPT_VERIFYCONTEXT needs no key container, which is enough for hashing.
    if (acquire(&provider, "", "", PROV_RSA_FULL, CRYPT_VERIFYCONTEXT)) {
        if (create(provider, CALG_MD5, 0, 0, &hash)) {
            // hashed stays false unless the data is hashed, the value is read and the size is 16;
            // size starts at 16 to tell CryptGetHashParam how much room md has.
            hashed = hashData(hash, reinterpret_cast<const BYTE*>(text), 41, 0) &&
                     getParam(hash, HP_HASHVAL, md, &size, 0) && size == 16;
            // The hash is destroyed before its provider is released, on success and failure alike.
            destroy(hash);
        }
        release(provider, 0);
    }
    if (!hashed) return "-";
    char code[14];
    // Bytes 4-6 and 9-11 become two six-digit groups; 13 characters plus the zero byte fill
    // code[14].
    std::snprintf(code, sizeof code, "%02X%02X%02X-%02X%02X%02X", md[4], md[5], md[6], md[9],
                  md[10], md[11]);
    return code;
}

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_DESTROY) {
        // Posting WM_QUIT makes GetMessageW return 0, which ends WinMain's loop once the window is
        // closed.
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, w, l);
}

HWND Child(const wchar_t* windowClass, const std::wstring& text, DWORD style, ui::Control control,
           HWND parent, HFONT font) {
    // Position and size come from the shared form layout.
    const ui::Rect r = ui::RectInWindow(control);
    HWND child =
        CreateWindowExW(0, windowClass, text.c_str(), WS_CHILD | WS_VISIBLE | style, r.left, r.top,
                        r.width, r.height, parent, nullptr, nullptr, nullptr);
    // FALSE means no redraw, since the parent is not yet shown.
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return child;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = WindowProcedure;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // COLOR_BTNFACE + 1 is how Win32 passes a system colour as a class brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = L"CodeWindowFloor";
    if (!RegisterClassExW(&wc)) return 1;

    const ui::Size outer = ui::kWindowOuterSize;
    // Centres the window: a 1920-pixel screen and a 400-pixel width give x = 760.
    const int x = (GetSystemMetrics(SM_CXSCREEN) - outer.width) / 2;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - outer.height) / 2;
    HWND window = CreateWindowExW(0, wc.lpszClassName, Wide(ui::kWindowTitle).c_str(),
                                  WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, x, y, outer.width,
                                  outer.height, nullptr, nullptr, instance, nullptr);
    if (window == nullptr) return 1;
    // The code is computed before the window is shown, so its cost lies inside the time to
    // mapping.
    const std::string code = Code();
    HFONT editFont = FontOf(ui::kEditBoxFont), buttonFont = FontOf(ui::kButtonFont);
    Child(L"EDIT", Wide(code.c_str()), ES_READONLY | ES_CENTER | ES_MULTILINE, ui::Control::EditBox,
          window, editFont);
    for (const ui::Control button : {ui::Control::CopyButton, ui::Control::OpenPageButton}) {
        Child(L"BUTTON", Wide(ui::FormOf(button).caption), BS_PUSHBUTTON, button, window,
              buttonFont);
    }
    // The window is shown only after all children exist, so it is mapped with them already in
    // place.
    ShowWindow(window, SW_SHOW);

    MSG message;
    // The > 0 test ends the loop on WM_QUIT (0) and on error (-1).
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // The fonts must outlive the controls that use them, so they are deleted only after the loop.
    DeleteObject(editFont);
    DeleteObject(buttonFont);
    return 0;
}
