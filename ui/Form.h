// The main window as data: every value of its look, written once for every toolkit. Texts are
// UTF-8; each toolkit converts them to what its controls take.
#pragma once

#include <cstdint>

namespace ui {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend constexpr bool operator==(const Rgb&, const Rgb&) = default;
};

struct Point {
    int x = 0;
    int y = 0;
    friend constexpr bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int width = 0;
    int height = 0;
    friend constexpr bool operator==(const Size&, const Size&) = default;
};

// Left, top, width and height; relative to the parent's client area.
struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// A face, a character height in pixels (not the cell's), a weight and an underline flag;
// italic and strike-out are off in every font of the window.
struct Font {
    const char* face;
    int height;
    int weight;
    bool underline;
};

enum class ControlKind { ShapeBox, EditBox, SuperBtn, HyperLinker };

// The controls in form order, which is the order of creation and of stacking (first on top).
enum class Control { ShapeBox, EditBox, CopyButton, OpenPageButton, AuthPageLink };
inline constexpr int kControlCount = 5;

struct ControlForm {
    const char* name;
    ControlKind kind;
    bool inShapeBox;  // the edit box lies in the shape box; every other control in the window
    Rect rect;
    const char* caption;
    bool visible;
};

inline constexpr char kWindowTitle[] = "股票行情接口取认证特征码";
// Frame and title bar included.
inline constexpr Size kWindowOuterSize{256, 148};

inline constexpr ControlForm kControls[kControlCount] = {
    {"外形框_本机认证码", ControlKind::ShapeBox, false, {54, 21, 141, 32}, "", true},
    {"编辑框_认证码", ControlKind::EditBox, true, {7, 3, 127, 26}, "认证码", true},
    {"按钮_复制认证码", ControlKind::SuperBtn, false, {13, 76, 103, 32}, "复制认证码", true},
    {"按钮_跳到认证", ControlKind::SuperBtn, false, {124, 76, 103, 32}, "前往认证", true},
    {"超级链接框_认证", ControlKind::HyperLinker, false, {8, 88, 109, 16}, "接口认证", false},
};

constexpr const ControlForm& FormOf(Control control) {
    return kControls[static_cast<int>(control)];
}

// Where a control stands in the window's client area (the edit box is placed within the shape
// box, whose corner it is measured from).
constexpr Rect RectInWindow(Control control) {
    Rect r = FormOf(control).rect;
    if (FormOf(control).inShapeBox) {
        r.left += FormOf(Control::ShapeBox).rect.left;
        r.top += FormOf(Control::ShapeBox).rect.top;
    }
    return r;
}

inline constexpr char kFormFace[] = "微软雅黑";
inline constexpr int kWeightNormal = 400;
inline constexpr Font kEditBoxFont{kFormFace, 14, kWeightNormal, false};
inline constexpr Font kButtonFont{kFormFace, 12, kWeightNormal, false};

// The shape box's fill and the edit box's background are one colour: together they read as
// one light-grey field.
inline constexpr Rgb kFieldColour{0xE6, 0xE6, 0xE6};
inline constexpr Rgb kCodeColour{0x2F, 0x2F, 0x2F};

struct SuperBtnColours {
    Rgb text;
    Rgb normal;
    Rgb hot;  // mouse over or pressed
    Rgb focused;
};
inline constexpr SuperBtnColours kButtonColours{
    {0xFF, 0xFF, 0xFF}, {0x00, 0x88, 0xFF}, {0x4D, 0xA6, 0xFF}, {0x00, 0x45, 0x8A}};
inline constexpr char kTooltipText[] = "确认";
inline constexpr int kTooltipMaxWidth = 400;
// While pressed, the caption is drawn this far right and down.
inline constexpr Point kPressedCaptionOffset{1, 1};

// The authentication page the hidden link holds: "http://", the host fixed when the program is
// built, "/authkolvan".
extern const char kAuthPageAddress[];

inline constexpr char kStartFailedText[] =
    "加载启动窗口失败。\nThe start window could not be loaded.";

}  // namespace ui
