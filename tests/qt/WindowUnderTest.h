// The window as the program builds it, with fake desktop services, for the widget tests.
#pragma once

#include <QApplication>
#include <QColor>
#include <QCursor>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "ui/Handlers.h"
#include "ui/qt/CodeWindowQt.h"
#include "ui/qt/FormQt.h"
#include "ui/qt/MainWindow.h"

namespace test {

// What the handlers asked of the desktop, in order: "copy:TEXT" and "open:ADDRESS".
inline std::vector<std::string> g_requests;
inline authcode::Text g_code = "5AAFBA-037C99";

inline const ui::DesktopServices& FakeServices() {
    static const ui::DesktopServices services{[] { return g_code; },
                                              [](const authcode::Text& text) {
                                                  g_requests.push_back("copy:" + text);
                                                  return true;
                                              },
                                              [](const authcode::Text& address, int) {
                                                  g_requests.push_back("open:" + address);
                                                  return true;
                                              }};
    return services;
}

// Created, filled and shown as at start-up, and made the active window.
inline std::unique_ptr<ui::MainWindow> ShownWindow() {
    g_requests.clear();
    // Away from where the window appears: a new window under a resting pointer starts lit.
    QCursor::setPos(0, 0);
    QCoreApplication::processEvents();
    auto window = ui::CreateMainWindow();
    if (!window) return window;
    ui::ConnectHandlers(*window, FakeServices());
    ui::ShowAuthCode(ui::CodeWindowOf(*window), FakeServices());
    window->show();
    QApplication::setActiveWindow(window.get());
    if (!QTest::qWaitForWindowActive(window.get())) return nullptr;
    return window;
}

// Moves the pointer to at, always as a real movement: the test library drops a move to where
// the pointer already is.
inline void PointAt(QWidget* widget, QPoint at) {
    QTest::mouseMove(widget, at + QPoint(1, 0));
    QTest::mouseMove(widget, at);
}

inline QColor PixelOf(QWidget* widget, QPoint at) {
    return widget->grab().toImage().pixelColor(at);
}

}  // namespace test
