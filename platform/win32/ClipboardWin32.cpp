#include "platform/win32/ClipboardWin32.h"

#include <cstring>

#include "platform/Platform.h"

namespace platform {

namespace {

// A movable, zeroed block holding text and its terminating zero byte; null when there is no
// memory for it.
HGLOBAL TextBlockWin32(const ClipboardApiWin32& api, const authcode::Text& text) {
    HGLOBAL block = api.globalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, text.size() + 1);
    if (block == nullptr) return nullptr;
    void* bytes = api.globalLock(block);
    if (bytes == nullptr) {
        (void)api.globalFree(block);  // returns the block only when it could not be freed
        return nullptr;
    }
    std::memcpy(bytes, text.data(), text.size());  // the zero byte is there from GMEM_ZEROINIT
    // Zero with no error means the lock count has reached zero, which is what we want.
    (void)api.globalUnlock(block);
    return block;
}

}  // namespace

bool PutTextOnClipboardWin32(const ClipboardApiWin32& api, const authcode::Text& text) {
    HGLOBAL block = TextBlockWin32(api, text);
    if (block == nullptr) return false;
    // Without an owner window: another program holding the clipboard makes this fail at once,
    // and the text is simply not copied.
    if (!api.openClipboard(nullptr)) {
        (void)api.globalFree(block);
        return false;
    }
    bool handedOver = false;
    if (api.emptyClipboard()) {
        // From here on the block belongs to the system, but only if it was accepted.
        handedOver = api.setClipboardData(CF_TEXT, block) != nullptr;
    }
    if (!handedOver) (void)api.globalFree(block);
    // Closing can only fail when the clipboard was not open, which it is here.
    (void)api.closeClipboard();
    return handedOver;
}

bool PutTextOnClipboard(const authcode::Text& text) {
    return PutTextOnClipboardWin32(ClipboardApiWin32{}, text);
}

}  // namespace platform
