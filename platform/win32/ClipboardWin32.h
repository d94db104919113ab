// The clipboard routines behind platform::PutTextOnClipboard, replaceable so that tests can
// make any of them fail and see what was given back.
#pragma once

#include <windows.h>

#include "authcode/Text.h"

namespace platform {

struct ClipboardApiWin32 {
    decltype(&::GlobalAlloc) globalAlloc = ::GlobalAlloc;
    decltype(&::GlobalLock) globalLock = ::GlobalLock;
    decltype(&::GlobalUnlock) globalUnlock = ::GlobalUnlock;
    decltype(&::GlobalFree) globalFree = ::GlobalFree;
    decltype(&::OpenClipboard) openClipboard = ::OpenClipboard;
    decltype(&::EmptyClipboard) emptyClipboard = ::EmptyClipboard;
    decltype(&::SetClipboardData) setClipboardData = ::SetClipboardData;
    decltype(&::CloseClipboard) closeClipboard = ::CloseClipboard;
};

// Puts text on the clipboard as one CF_TEXT item: its bytes and a zero byte. The block is
// prepared before the clipboard is touched, so a failure on the way leaves the clipboard's
// contents as they were; it is freed unless the clipboard took it.
bool PutTextOnClipboardWin32(const ClipboardApiWin32& api, const authcode::Text& text);

}  // namespace platform
