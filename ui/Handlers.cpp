#include "ui/Handlers.h"

#include "platform/Platform.h"

namespace ui {

void ShowAuthCode(const CodeWindow& window, const DesktopServices& services) {
    // "-" from a failed digest included: it is what the user sees and copies.
    window.writeCode(window.window, services.authCode());
}

void CopyAuthCode(const CodeWindow& window, const DesktopServices& services) {
    const authcode::Text code = window.readCode(window.window);
    if (code.empty()) return;
    // A clipboard that another program holds means no copy and no message, as for every action
    // of this window; another click simply tries again.
    (void)services.putTextOnClipboard(code);
}

void CopyAndOpenAuthPage(const CodeWindow& window, const DesktopServices& services) {
    CopyAuthCode(window, services);
    // No browser could be started: nothing is shown, and the window stays as it was.
    (void)services.openWebAddress(window.webAddress(window.window), platform::kShow);
}

}  // namespace ui
