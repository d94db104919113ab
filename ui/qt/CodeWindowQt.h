// The Qt window as the handlers see it, and its buttons bound to them.
#pragma once

#include "ui/Handlers.h"
#include "ui/qt/MainWindow.h"

namespace ui {

CodeWindow CodeWindowOf(MainWindow& window);

// Binds each button's click to its handler. The services must outlive the window.
void ConnectHandlers(MainWindow& window, const DesktopServices& services);

}  // namespace ui
