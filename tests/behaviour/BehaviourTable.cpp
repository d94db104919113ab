/*
 * Builds the table of behaviour rows that each toolkit's window test replays. It holds the
 * expected button colours as fixed RGB values, small action helpers, and rows for hover, press,
 * focus, activation, tooltips, clicks, double clicks and keys. Rows leave as {} the results they
 * do not state. Rows() builds the table once and returns it, PointOf turns each place into a
 * client-area point, and RequestForOpen reduces an open request to "open" when it names the
 * authentication page.
 */
#include "BehaviourTable.h"

namespace behaviour {

namespace {

using ui::Rgb;
// The colours a user sees, written out rather than taken from the form under test.
constexpr Rgb kNormal{0x00, 0x88, 0xFF};
// kHot marks the button under the pointer and kFocused a button that holds the focus; the rows
// expect hover to win over focus.
constexpr Rgb kHot{0x4D, 0xA6, 0xFF};
constexpr Rgb kFocused{0x00, 0x45, 0x8A};

// At puts a pointer step at a place. Press sends a key to whatever has the focus, so its place
// stays Face.
Action At(Step step, Place place) { return {step, place}; }
Action Press(Key key) { return {Step::PressKey, Place::Face, key}; }

// A copy request carries the copied text, so copying kCode asks for copy:5AAFBA-037C99.
const std::string kCopy = std::string("copy:") + kCode;

std::vector<Row> MakeRows() {
    const Action toFace = At(Step::PointAt, Place::Face);
    // Clicking the copy button asks for one copy and leaves the focus on that button. The key rows
    // therefore start with clickCopy and already expect one kCopy. Space adds a second kCopy,
    // while the inert keys leave only the first.
    const Action clickCopy = At(Step::Click, Place::CopyButton);
    // clang-format off
    std::vector<Row> rows = {
        // Colours of each state.
        {"normal", kCode, {toFace}, kNormal, kNormal, Requests{}, {}, {}},
        {"mouse over the copy button", kCode, {At(Step::PointAt, Place::CopyButton)}, kHot,
         kNormal, {}, {}, {}},
        {"mouse over the other button", kCode, {At(Step::PointAt, Place::OpenPageButton)},
         kNormal, kHot, {}, {}, {}},
        {"mouse leaves", kCode, {At(Step::PointAt, Place::CopyButton), toFace}, kNormal, kNormal,
         {}, {}, {}},
        {"mouse leaves the other button", kCode, {At(Step::PointAt, Place::OpenPageButton), toFace},
         kNormal, kNormal, {}, {}, {}},
        {"pressed", kCode, {At(Step::PointAt, Place::CopyButton), At(Step::Press, Place::CopyButton)},
         kHot, kNormal, Requests{}, {}, {}},
        {"a drag from elsewhere lights nothing", kCode,
         {At(Step::Press, Place::Face), At(Step::PointAt, Place::CopyButton)}, kNormal, kNormal,
         Requests{}, {}, {}},
        // Focus and activation.
        {"a clicked button keeps the focus colour", kCode, {clickCopy, toFace}, kFocused, kNormal,
         {}, {}, {}},
        {"mouse over beats the focus", kCode,
         {clickCopy, toFace, At(Step::PointAt, Place::CopyButton)}, kHot, kNormal, {}, {}, {}},
        {"the edit box takes the focus", kCode,
         {clickCopy, toFace, At(Step::Click, Place::EditBox), toFace}, kNormal, kNormal, {}, {},
         {}},
        {"another window is activated", kCode,
         {clickCopy, toFace, {Step::ActivateOtherWindow}}, kNormal, kNormal, {}, {}, {}},
        {"hover while another window is active", kCode,
         {{Step::ActivateOtherWindow}, At(Step::PointAt, Place::CopyButton)}, kHot, kNormal, {},
         {}, {}},
        // The tooltip shows whenever the pointer rests on a button.
        {"tooltip", kCode, {At(Step::RestPointer, Place::CopyButton)}, {}, {}, {}, true, {}},
        {"tooltip while another window is active", kCode,
         {{Step::ActivateOtherWindow}, At(Step::RestPointer, Place::OpenPageButton)}, {}, {}, {},
         true, {}},
        // Clicks and what they ask for.
        {"copy", kCode, {clickCopy}, {}, {}, Requests{kCopy}, {}, kCode},
        {"copy, then the page", kCode, {At(Step::Click, Place::OpenPageButton)}, {}, {},
         Requests{kCopy, "open"}, {}, kCode},
        {"a double click copies twice", kCode, {At(Step::DoubleClick, Place::CopyButton)}, {}, {},
         Requests{kCopy, kCopy}, {}, {}},
        {"a double click opens the page twice", kCode,
         {At(Step::DoubleClick, Place::OpenPageButton)}, {}, {},
         Requests{kCopy, "open", kCopy, "open"}, {}, {}},
        {"a press released outside raises no click", kCode,
         {At(Step::Press, Place::CopyButton), toFace, At(Step::Release, Place::Face)}, {}, {},
         Requests{}, {}, {}},
        {"a click over the hidden link copies", kCode, {At(Step::Click, Place::HiddenLink)}, {},
         {}, Requests{kCopy}, {}, {}},
        {"a failed code is copied", "-", {clickCopy}, {}, {}, Requests{"copy:-"}, {}, "-"},
        {"a failed code, then the page", "-", {At(Step::Click, Place::OpenPageButton)}, {}, {},
         Requests{"copy:-", "open"}, {}, {}},
        {"an empty box copies nothing", "", {clickCopy}, {}, {}, Requests{}, {}, ""},
        {"an empty box: the page all the same", "", {At(Step::Click, Place::OpenPageButton)}, {},
         {}, Requests{"open"}, {}, {}},
        // Keys.
        {"space clicks the focused button", kCode, {clickCopy, toFace, Press(Key::Space)},
         kFocused, kNormal, Requests{kCopy, kCopy}, {}, {}},
    };
    // clang-format on
    const struct {
        const char* name;
        Key key;
    } inert[] = {{"Enter", Key::Enter},
                 {"Esc", Key::Escape},
                 {"F1", Key::F1},
                 {"Tab", Key::Tab},
                 {"Shift+Tab", Key::ShiftTab}};
    // Each inert key adds two rows. On the focused copy button, only the earlier click's copy is
    // asked for and the focus colour stays. After a click in the edit box, nothing is asked for
    // and the box still holds kCode.
    for (const auto& k : inert) {
        rows.push_back({std::string(k.name) + " on a focused button changes nothing",
                        kCode,
                        {clickCopy, toFace, Press(k.key)},
                        kFocused,
                        kNormal,
                        Requests{kCopy},
                        {},
                        kCode});
        rows.push_back({std::string(k.name) + " in the edit box changes nothing",
                        kCode,
                        {At(Step::Click, Place::EditBox), toFace, Press(k.key)},
                        kNormal,
                        kNormal,
                        Requests{},
                        {},
                        kCode});
    }
    // A space typed into the box must leave its text as kCode and raise no request.
    rows.push_back({"typing into the edit box changes nothing",
                    kCode,
                    {At(Step::Click, Place::EditBox), Press(Key::Space)},
                    {},
                    {},
                    Requests{},
                    {},
                    kCode});
    return rows;
}

}  // namespace

// The copy and open-page buttons share y 92, and the hidden link at (20, 95) lies left of the copy
// button.
ui::Point PointOf(Place place) {
    switch (place) {
        case Place::CopyButton: return {64, 92};
        case Place::OpenPageButton: return {175, 92};
        case Place::EditBox: return {100, 37};
        case Place::HiddenLink: return {20, 95};
        case Place::Face: break;
    }
    // Face leaves the switch and lands on (5, 5), the point that the rows use as lying on no
    // control.
    return {5, 5};
}

const std::vector<Row>& Rows() {
    // A function-local static is built once, on the first call, and C++ makes that initialisation
    // thread-safe; later calls return the same vector.
    static const std::vector<Row> rows = MakeRows();
    return rows;
}

// Any other address keeps its text after "open:", so a test can tell a wrong address from the
// expected one.
std::string RequestForOpen(const std::string& address) {
    // The page's address as users know it, written out rather than taken from the form.
    return address == "http://" AUTH_SITE_HOST "/authkolvan" ? "open" : "open:" + address;
}

}  // namespace behaviour
