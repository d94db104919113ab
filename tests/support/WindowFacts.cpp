// window-facts WIDTHxHEIGHT: the form's facts that the scripts driving the window need (its
// title, size, place on a screen of that size, where each control stands, the first colours),
// printed as shell assignments for `eval`. The scripts take them from here, so the form stays
// their one source, and the centring rule is the program's own.
//
// Printed: window_title, window_width and window_height (outer size), window_left and
// window_top (centred on the screen), field_colour and button_colour (RRGGBB), and for each
// control NAME_left, NAME_top, NAME_width, NAME_height in the window's client area with its
// centre NAME_x, NAME_y; over_hidden_link_x/_y is the middle of where the hidden link lies on
// the copy button.
#include <algorithm>
#include <cstdio>
#include <string>

#include "ui/Form.h"
#include "ui/Rules.h"

namespace {

struct Named {
    ui::Control control;
    const char* name;
};
constexpr Named kNames[] = {
    {ui::Control::ShapeBox, "shape_box"},       {ui::Control::EditBox, "edit_box"},
    {ui::Control::CopyButton, "copy_button"},   {ui::Control::OpenPageButton, "open_button"},
    {ui::Control::AuthPageLink, "hidden_link"},
};
static_assert(std::size(kNames) == ui::kControlCount, "a name for every control of the form");

// One word for the shell, whatever it holds.
std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

void PrintNumber(const std::string& name, int value) {
    std::printf("%s=%d\n", name.c_str(), value);
}

void PrintColour(const char* name, ui::Rgb rgb) {
    std::printf("%s=%02X%02X%02X\n", name, rgb.red, rgb.green, rgb.blue);
}

void PrintPoint(const std::string& name, ui::Point p) {
    PrintNumber(name + "_x", p.x);
    PrintNumber(name + "_y", p.y);
}

ui::Point Centre(const ui::Rect& r) { return {r.left + r.width / 2, r.top + r.height / 2}; }

ui::Rect Overlap(const ui::Rect& a, const ui::Rect& b) {
    const int left = std::max(a.left, b.left);
    const int top = std::max(a.top, b.top);
    const int right = std::min(a.left + a.width, b.left + b.width);
    const int bottom = std::min(a.top + a.height, b.top + b.height);
    return {left, top, right - left, bottom - top};
}

}  // namespace

int main(int argc, char** argv) {
    int width = 0;
    int height = 0;
    char end = 0;
    if (argc != 2 || std::sscanf(argv[1], "%dx%d%c", &width, &height, &end) != 2 || width <= 0 ||
        height <= 0) {
        std::fprintf(stderr, "usage: window-facts WIDTHxHEIGHT (the screen's size)\n");
        return 2;
    }
    std::printf("window_title=%s\n", ShellQuoted(ui::kWindowTitle).c_str());
    PrintNumber("window_width", ui::kWindowOuterSize.width);
    PrintNumber("window_height", ui::kWindowOuterSize.height);
    const ui::Point place = ui::CentredWindowPosition({0, 0, width, height});
    PrintNumber("window_left", place.x);
    PrintNumber("window_top", place.y);
    PrintColour("field_colour", ui::kFieldColour);
    PrintColour("button_colour", ui::kButtonColours.normal);
    for (const Named& n : kNames) {
        const ui::Rect r = ui::RectInWindow(n.control);
        const std::string name = n.name;
        PrintNumber(name + "_left", r.left);
        PrintNumber(name + "_top", r.top);
        PrintNumber(name + "_width", r.width);
        PrintNumber(name + "_height", r.height);
        PrintPoint(name, Centre(r));
    }
    const ui::Rect overlap = Overlap(ui::RectInWindow(ui::Control::AuthPageLink),
                                     ui::RectInWindow(ui::Control::CopyButton));
    if (overlap.width <= 0 || overlap.height <= 0) {
        std::fprintf(stderr, "window-facts: the hidden link no longer lies on the copy button\n");
        return 1;
    }
    PrintPoint("over_hidden_link", Centre(overlap));
    // A script that reads half of the facts must not go on with the rest unset.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "window-facts: could not write the facts\n");
        return 1;
    }
    return 0;
}
