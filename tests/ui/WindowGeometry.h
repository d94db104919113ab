// Where the window and its controls must stand, written once for every toolkit's test: the Qt
// window (tests/qt/tst_MainWindow), the Windows window (tests/win32/MainWindowWin32_ut) and the
// form's own rules (tests/ui/Rules_ut) are each checked against these rows. Fixed numbers, not
// read from the form, so that a changed form fails here.
#pragma once

#include "ui/Form.h"

namespace test {

struct ControlGeometry {
    ui::Control control;
    const char* name;
    const char* parent;  // the control it lies in; "MainWindow" for the window itself
    ui::Rect inParent;   // in the parent's client area
    ui::Rect inWindow;   // in the window's client area
    const char* caption;
    bool visible;
};

// In form order, which is the order of stacking: the first on top.
// clang-format off
inline constexpr ControlGeometry kControlGeometry[] = {
    {ui::Control::ShapeBox, "外形框_本机认证码", "MainWindow", {54, 21, 141, 32}, {54, 21, 141, 32},
     "", true},
    {ui::Control::EditBox, "编辑框_认证码", "外形框_本机认证码", {7, 3, 127, 26}, {61, 24, 127, 26},
     "认证码", true},
    {ui::Control::CopyButton, "按钮_复制认证码", "MainWindow", {13, 76, 103, 32}, {13, 76, 103, 32},
     "复制认证码", true},
    {ui::Control::OpenPageButton, "按钮_跳到认证", "MainWindow", {124, 76, 103, 32},
     {124, 76, 103, 32}, "前往认证", true},
    {ui::Control::AuthPageLink, "超级链接框_认证", "MainWindow", {8, 88, 109, 16}, {8, 88, 109, 16},
     "接口认证", false},
};
// clang-format on

// The window's outer size, frame and title bar included.
inline constexpr ui::Size kOuterSize{256, 148};

// A click here falls on the hidden link and on the copy button below it, which takes it.
inline constexpr ui::Point kOverHiddenLinkAndCopyButton{20, 95};

constexpr bool Contains(const ui::Rect& r, ui::Point p) {
    return p.x >= r.left && p.x < r.left + r.width && p.y >= r.top && p.y < r.top + r.height;
}

}  // namespace test
