// What the window does: at its creation, and on a click of either button. Written once over a
// small window interface that each toolkit fills in.
#pragma once

#include "authcode/Text.h"

namespace ui {

// The services the handlers use; tests put fakes in their place.
struct DesktopServices {
    authcode::Text (*authCode)();
    bool (*putTextOnClipboard)(const authcode::Text& text);
    bool (*openWebAddress)(const authcode::Text& address, int showCommand);
};

// The real ones: this machine's code, the system clipboard and the system's web opener.
const DesktopServices& SystemDesktopServices();

// What the handlers need of a window: the content of its edit box and the address its hidden
// link holds. `window` is the toolkit's own window, handed back to each function.
struct CodeWindow {
    void* window;
    authcode::Text (*readCode)(void* window);
    void (*writeCode)(void* window, const authcode::Text& code);
    authcode::Text (*webAddress)(void* window);
};

// Creation of the window: writes this machine's code into the edit box, whatever it is.
void ShowAuthCode(const CodeWindow& window, const DesktopServices& services);

// 复制认证码: the edit box's text onto the clipboard, unless it is empty.
void CopyAuthCode(const CodeWindow& window, const DesktopServices& services);

// 前往认证: the same copy, then in every case a request to open the authentication page.
void CopyAndOpenAuthPage(const CodeWindow& window, const DesktopServices& services);

}  // namespace ui
