// The window's own rules, which every toolkit applies: the button's look, its caption offset,
// the hover rule, the centring and the outer-size fit.
#include "ui/Rules.h"

#include <gtest/gtest.h>

#include "tests/ui/WindowGeometry.h"

namespace ui {
namespace {

// Mouse-over or pressed alone is enough for Hot, whatever the focus; Focused shows only when
// neither holds. Seven of the eight combinations are listed, and the caption stays white in every
// look.
TEST(SuperBtnRulesTest, MouseOverOrPressedBeatsFocusedBeatsNormal) {
    struct Case {
        bool mouseOver, pressed, focused;
        SuperBtnLook look;
        Rgb fill;
    };
    const Rgb normal{0x00, 0x88, 0xFF}, hot{0x4D, 0xA6, 0xFF}, focus{0x00, 0x45, 0x8A};
    const Case cases[] = {
        {false, false, false, SuperBtnLook::Normal, normal},
        {false, false, true, SuperBtnLook::Focused, focus},
        {true, false, false, SuperBtnLook::Hot, hot},
        {true, false, true, SuperBtnLook::Hot, hot},
        {false, true, false, SuperBtnLook::Hot, hot},
        {false, true, true, SuperBtnLook::Hot, hot},
        {true, true, true, SuperBtnLook::Hot, hot},
    };
    for (const Case& c : cases) {
        const SuperBtnLook look = SuperBtnLookFor(c.mouseOver, c.pressed, c.focused);
        EXPECT_EQ(look, c.look) << c.mouseOver << c.pressed << c.focused;
        EXPECT_EQ(SuperBtnFill(look), c.fill) << c.mouseOver << c.pressed << c.focused;
        EXPECT_EQ(SuperBtnCaptionColour(look), (Rgb{0xFF, 0xFF, 0xFF}));
    }
}

TEST(SuperBtnRulesTest, CaptionMovesOnePixelRightAndDownWhilePressed) {
    EXPECT_EQ(SuperBtnCaptionOffset(true), (Point{1, 1}));
    EXPECT_EQ(SuperBtnCaptionOffset(false), (Point{0, 0}));
}

// The first case shows why the previous state matters: a pointer arriving with the left button
// already held stays unlit. A button that was lit before the press stays lit while the pointer is
// on it, and leaving the button always clears it.
TEST(SuperBtnRulesTest, ADragFromElsewhereLightsNothing) {
    struct Case {
        bool mouseOver, leftHeld, onButton, after;
    };
    const Case cases[] = {
        {false, false, true, true},   // the pointer arrives
        {true, false, false, false},  // and leaves
        {false, true, true, false},   // a drag that started elsewhere arrives: not lit
        {true, true, true, true},     // lit, then pressed: stays lit
        {true, true, false, false},   // pressed and dragged off
        {false, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SuperBtnMouseOverAfterMove(c.mouseOver, c.leftHeld, c.onButton), c.after)
            << c.mouseOver << c.leftHeld << c.onButton;
    }
}

// The numbers follow from the 256x148 outer size: (1920-256)/2 = 832 and (1080-148)/2 = 466. For
// 1025x769, 769/2 truncates to 384. The last case adds the screen's left, giving 1920 +
// (1280-256)/2.
TEST(WindowRulesTest, CentredOnTheScreenWithTruncatingDivision) {
    struct Case {
        Rect screen;
        Point at;
    };
    const Case cases[] = {
        {{0, 0, 1920, 1080}, {832, 466}},
        {{0, 0, 1366, 768}, {555, 310}},
        {{0, 0, 1025, 769}, {384, 310}},
        {{0, 0, 255, 147}, {0, 0}},  // -1 / 2 truncates to 0
        {{0, 0, 200, 100}, {-28, -24}},
        {{1920, 0, 1280, 1024}, {1920 + 512, 438}},  // a primary screen not at the origin
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CentredWindowPosition(c.screen), c.at)
            << c.screen.width << "x" << c.screen.height;
    }
}

// The second case takes the four frame thicknesses from the outer 256x148: 256-3-3 = 250 and
// 148-22-3 = 123.
TEST(WindowRulesTest, ClientAreaShrinksSoTheOuterSizeStays) {
    EXPECT_EQ(ClientSizeWithin({0, 0, 0, 0}), test::kOuterSize);
    EXPECT_EQ(ClientSizeWithin({3, 22, 3, 3}), (Size{250, 123}));
}

// The in-window rectangle of a child is its parent's origin plus its in-parent rectangle; for
// example, the edit box gives 54+7 = 61 and 21+3 = 24.
TEST(FormTest, EachControlStandsWhereTheGeometryTableSays) {
    for (const test::ControlGeometry& c : test::kControlGeometry) {
        EXPECT_EQ(RectInWindow(c.control), c.inWindow) << c.name;
        EXPECT_EQ(FormOf(c.control).rect, c.inParent) << c.name;
        EXPECT_STREQ(FormOf(c.control).name, c.name);
        EXPECT_STREQ(FormOf(c.control).caption, c.caption) << c.name;
        EXPECT_EQ(FormOf(c.control).visible, c.visible) << c.name;
    }
    // The hidden link lies over the copy button.
    EXPECT_TRUE(
        test::Contains(RectInWindow(Control::AuthPageLink), test::kOverHiddenLinkAndCopyButton));
    // Contains is half-open, so (20,95) falls inside the link's x 8..116 and y 88..103, and inside
    // the button's x 13..115 and y 76..107.
    EXPECT_TRUE(
        test::Contains(RectInWindow(Control::CopyButton), test::kOverHiddenLinkAndCopyButton));
}

}  // namespace
}  // namespace ui
