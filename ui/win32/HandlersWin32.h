// What the window does: the creation event and the two buttons' clicks.
#pragma once

#include "MainWindowWin32.h"

namespace ui {

// Writes this computer's code into the edit box; runs once, before the window is shown.
void ShowAuthCode(MainWindow& main);
// Puts the edit box's text on the clipboard, when there is any.
void CopyAuthCode(MainWindow& main);
// Copies as CopyAuthCode does, then always opens the authentication page.
void CopyAndOpenAuthPage(MainWindow& main);

}  // namespace ui
