// Holds the clipboard open, as another program might, until told to let go.
// Usage: clipboard_holder HOLDING_EVENT RELEASE_EVENT  (inherited handles, in decimal)
#include <windows.h>

#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    HANDLE holding = reinterpret_cast<HANDLE>(std::strtoull(argv[1], nullptr, 10));
    HANDLE release = reinterpret_cast<HANDLE>(std::strtoull(argv[2], nullptr, 10));
    // Opened for a window of its own, as an ordinary program does.
    HWND window = CreateWindowExA(0, "STATIC", "clipboard holder", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                  nullptr, nullptr, nullptr);
    if (window == nullptr) return 5;
    if (!OpenClipboard(window)) return 3;
    SetEvent(holding);
    const DWORD waited = WaitForSingleObject(release, 30000);
    CloseClipboard();
    DestroyWindow(window);
    return waited == WAIT_OBJECT_0 ? 0 : 4;
}
