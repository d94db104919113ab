#include "ui/Rules.h"

namespace ui {

SuperBtnLook SuperBtnLookFor(bool mouseOver, bool pressed, bool focused) {
    if (mouseOver || pressed) return SuperBtnLook::Hot;
    return focused ? SuperBtnLook::Focused : SuperBtnLook::Normal;
}

Rgb SuperBtnFill(SuperBtnLook look) {
    switch (look) {
        case SuperBtnLook::Hot: return kButtonColours.hot;
        case SuperBtnLook::Focused: return kButtonColours.focused;
        case SuperBtnLook::Normal: break;
    }
    return kButtonColours.normal;
}

// One caption colour for every state in this form; kept per state so the rule stays whole.
Rgb SuperBtnCaptionColour(SuperBtnLook) { return kButtonColours.text; }

Point SuperBtnCaptionOffset(bool pressed) { return pressed ? kPressedCaptionOffset : Point{}; }

bool SuperBtnMouseOverAfterMove(bool mouseOver, bool leftButtonHeld, bool pointerOnButton) {
    if (leftButtonHeld && !mouseOver) return false;
    return pointerOnButton;
}

Point CentredWindowPosition(const Rect& screen) {
    // C++ integer division truncates toward zero, also for a screen smaller than the window.
    return {screen.left + (screen.width - kWindowOuterSize.width) / 2,
            screen.top + (screen.height - kWindowOuterSize.height) / 2};
}

Size ClientSizeWithin(const FrameMargins& frame) {
    return {kWindowOuterSize.width - frame.left - frame.right,
            kWindowOuterSize.height - frame.top - frame.bottom};
}

}  // namespace ui
