// How the window behaves, as rows that every toolkit's window must pass: a few user actions,
// then what the buttons look like and what the handlers asked of the desktop. Each toolkit's
// test performs the actions with its own input (Qt's test events, Win32 input under Wine) and
// reads the results back from its own window.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ui/Form.h"

namespace behaviour {

// Where an action happens, in the window's client area.
enum class Place { CopyButton, OpenPageButton, EditBox, Face, HiddenLink };
ui::Point PointOf(Place place);

enum class Key { Space, Enter, Escape, F1, Tab, ShiftTab };

enum class Step {
    PointAt,              // the pointer moves onto the place
    Press,                // the left button goes down there
    Release,              // and up there
    Click,                // press and release
    DoubleClick,          // two clicks within the double-click time
    PressKey,             // a key to whatever has the focus
    ActivateOtherWindow,  // another window becomes the active one
    RestPointer,          // the pointer moves onto the place and rests past the tooltip delay
};

struct Action {
    Step step;
    Place place = Place::Face;
    Key key = Key::Space;
};

// What the handlers asked, in order: "copy:TEXT", and "open" for the authentication page.
using Requests = std::vector<std::string>;

struct Row {
    std::string name;
    std::string editBox;  // the edit box's content before the actions
    std::vector<Action> actions;
    std::optional<ui::Rgb> copyButtonFill;
    std::optional<ui::Rgb> openPageButtonFill;
    std::optional<Requests> requests;
    std::optional<bool> tooltipShown;
    std::optional<std::string> editBoxAfter;
};

inline constexpr char kCode[] = "5AAFBA-037C99";

const std::vector<Row>& Rows();

// "open:ADDRESS" becomes "open" when ADDRESS is the authentication page's address
// (http://AUTH_SITE_HOST/authkolvan).
std::string RequestForOpen(const std::string& address);

}  // namespace behaviour
