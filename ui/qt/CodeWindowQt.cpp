/*
 * Adapts MainWindow to the handlers' CodeWindow: free functions cast its void pointer back, and
 * the buttons' clicks reach the shared handlers through that view.
 */
#include "ui/qt/CodeWindowQt.h"

namespace ui {

namespace {

MainWindow& Of(void* window) { return *static_cast<MainWindow*>(window); }

authcode::Text ReadCodeQt(void* window) { return Of(window).codeEditBox->Content(); }
void WriteCodeQt(void* window, const authcode::Text& code) {
    Of(window).codeEditBox->SetContent(code);
}
authcode::Text WebAddressQt(void* window) { return Of(window).authPageLink->WebAddress(); }

}  // namespace

CodeWindow CodeWindowOf(MainWindow& window) {
    return {&window, ReadCodeQt, WriteCodeQt, WebAddressQt};
}

void ConnectHandlers(MainWindow& window, const DesktopServices& services) {
    const DesktopServices* s = &services;
    const CodeWindow w = CodeWindowOf(window);
    // The lambdas hold copies of the view and pointer; with the window as context, they are
    // disconnected when it is destroyed.
    QObject::connect(window.copyButton, &SuperBtn::clicked, &window,
                     [w, s] { CopyAuthCode(w, *s); });
    QObject::connect(window.openPageButton, &SuperBtn::clicked, &window,
                     [w, s] { CopyAndOpenAuthPage(w, *s); });
}

}  // namespace ui
