// The window's fonts: a face, a character height in pixels, a weight, an underline flag.
#pragma once

#include <QFont>

namespace ui {

// The face every control of the window asks for.
inline constexpr char kFormFace[] = "微软雅黑";

// Registers CJK sans faces of similar metrics to stand in for kFormFace where it is not
// installed, so Chinese captions never fall back to empty boxes. Once, before any control.
void SubstituteFormFace();

// kFormFace at pixelHeight (the character height, not the cell), with the given weight.
QFont FormFont(int pixelHeight, int weight, bool underline);

}  // namespace ui
