// The set-up that every test of the window's parts shares: the form's face substituted once,
// then for each test function a window created, filled and shown as at start-up, and closed
// after it. A test class derives from this one and adds its test functions as private slots;
// Shown() and Closing() add what it needs around each of them.
#pragma once

#include <QObject>
#include <QTest>
#include <memory>

#include "WindowUnderTest.h"

namespace test {

class ShownWindowTest : public QObject {
    Q_OBJECT

protected:
    // After the window is shown, before each test function.
    virtual void Shown() {}
    // After each test function, before the window is closed.
    virtual void Closing() {}

    std::unique_ptr<ui::MainWindow> window_;

private slots:
    void initTestCase() { ui::SubstituteFormFace(); }
    void init() {
        window_ = ShownWindow();
        QVERIFY(window_);
        Shown();
    }
    void cleanup() {
        Closing();
        window_.reset();
    }
};

}  // namespace test
