// How the window's controls react by themselves: the same rules for every toolkit, which
// only reports the state and paints the answer.
#pragma once

#include "ui/Form.h"

namespace ui {

// A button's conditions decide its look in this order: mouse over or pressed, else focused,
// else normal.
enum class SuperBtnLook { Normal, Hot, Focused };
SuperBtnLook SuperBtnLookFor(bool mouseOver, bool pressed, bool focused);
Rgb SuperBtnFill(SuperBtnLook look);
Rgb SuperBtnCaptionColour(SuperBtnLook look);
// Where the caption's rectangle is moved to: one pixel right and down while pressed.
Point SuperBtnCaptionOffset(bool pressed);

// The mouse-over flag after the pointer moved: a pointer that arrives with the left button held
// lights nothing that is not lit already, so a drag started elsewhere passes unnoticed.
bool SuperBtnMouseOverAfterMove(bool mouseOver, bool leftButtonHeld, bool pointerOnButton);

// Top-left of the window's outer rectangle centred on a screen: (width - 256) / 2 and
// (height - 148) / 2 from the screen's corner, truncating toward zero.
Point CentredWindowPosition(const Rect& screen);

// The frame a window system puts around the client area.
struct FrameMargins {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};
// The client size that gives the window its outer size inside such a frame.
Size ClientSizeWithin(const FrameMargins& frame);

}  // namespace ui
