#include "HandlersWin32.h"

#include "HyperLinkerWin32.h"
#include "authcode/MachineAuthCode.h"
#include "platform/Platform.h"

namespace ui {

namespace {

// The edit box's text as 8-bit text in the system's code page.
authcode::Text EditBoxTextWin32(HWND edit) {
    const int length = GetWindowTextLengthA(edit);
    if (length <= 0) return {};
    authcode::Text text(static_cast<std::size_t>(length) + 1, '\0');
    const int copied = GetWindowTextA(edit, text.data(), length + 1);
    text.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
    return text;
}

}  // namespace

void ShowAuthCode(MainWindow& main) {
    const authcode::Text code = authcode::MachineAuthCode();
    // A box that refuses the text keeps its initial one; there is nothing better to show.
    (void)SetWindowTextA(main.编辑框_认证码, code.c_str());
}

void CopyAuthCode(MainWindow& main) {
    const authcode::Text text = EditBoxTextWin32(main.编辑框_认证码);
    if (text.empty()) return;
    // A copy that did not happen leaves the clipboard as it was; the user simply clicks again.
    (void)platform::PutTextOnClipboard(text);
}

void CopyAndOpenAuthPage(MainWindow& main) {
    CopyAuthCode(main);
    // No browser started: the window stays as it is and the user may click again.
    (void)platform::OpenWebAddress(HyperLinkerAddressWin32(main.超级链接框_认证), platform::kShowNormal);
}

}  // namespace ui
