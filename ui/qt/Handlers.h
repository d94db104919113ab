// What the window does: at creation, and on a click of either button.
#pragma once

#include "authcode/Text.h"
#include "ui/qt/MainWindow.h"

namespace ui {

// The desktop services the handlers use; tests put fakes in their place.
struct DesktopServices {
    authcode::Text (*authCode)();
    bool (*putTextOnClipboard)(const authcode::Text& text);
    bool (*openWebAddress)(const authcode::Text& address, int showCommand);
};

// The real ones: this machine's code, the system clipboard and the desktop's web opener.
const DesktopServices& SystemDesktopServices();

// Creation of the window: writes this machine's code into the edit box.
void ShowAuthCode(MainWindow& window, const DesktopServices& services = SystemDesktopServices());

// 复制认证码: the edit box's text onto the clipboard, unless it is empty.
void CopyAuthCode(MainWindow& window, const DesktopServices& services = SystemDesktopServices());

// 前往认证: the same copy, then in every case a request to open the authentication page.
void CopyAndOpenAuthPage(MainWindow& window,
                         const DesktopServices& services = SystemDesktopServices());

// Binds each button's click to its handler.
void ConnectHandlers(MainWindow& window, const DesktopServices& services = SystemDesktopServices());

}  // namespace ui
