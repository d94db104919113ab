#include "ui/qt/Handlers.h"

#include "authcode/MachineAuthCode.h"
#include "platform/Platform.h"

namespace ui {

namespace {

authcode::Text SystemAuthCode() { return authcode::MachineAuthCode(); }

}  // namespace

const DesktopServices& SystemDesktopServices() {
    static const DesktopServices services{SystemAuthCode, platform::PutTextOnClipboard,
                                          platform::OpenWebAddress};
    return services;
}

void ShowAuthCode(MainWindow& window, const DesktopServices& services) {
    // Whatever comes back, "-" included, is what the user sees and copies.
    window.codeEditBox->SetContent(services.authCode());
}

void CopyAuthCode(MainWindow& window, const DesktopServices& services) {
    const authcode::Text code = window.codeEditBox->Content();
    if (code.empty()) return;
    // A clipboard that another program holds means no copy and no message, as for every action
    // of this window; another click simply tries again.
    (void)services.putTextOnClipboard(code);
}

void CopyAndOpenAuthPage(MainWindow& window, const DesktopServices& services) {
    CopyAuthCode(window, services);
    // No browser could be started: nothing is shown, and the window stays as it was.
    (void)services.openWebAddress(window.authPageLink->WebAddress(), platform::kShowNormal);
}

void ConnectHandlers(MainWindow& window, const DesktopServices& services) {
    // The services live as long as the program (static or test-owned), so a pointer will do.
    const DesktopServices* s = &services;
    MainWindow* w = &window;
    QObject::connect(window.copyButton, &SuperBtn::clicked, &window,
                     [w, s] { CopyAuthCode(*w, *s); });
    QObject::connect(window.openPageButton, &SuperBtn::clicked, &window,
                     [w, s] { CopyAndOpenAuthPage(*w, *s); });
}

}  // namespace ui
