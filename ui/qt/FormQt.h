// The form's values as Qt takes them.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include "ui/Form.h"

namespace ui {

inline QColor QtColour(Rgb colour) { return QColor(colour.red, colour.green, colour.blue); }
inline QRect QtRect(const Rect& r) { return QRect(r.left, r.top, r.width, r.height); }
inline QString QtText(const char* utf8) { return QString::fromUtf8(utf8); }

// Registers CJK sans faces of similar metrics to stand in for the form's face where it is not
// installed, so Chinese captions never fall back to empty boxes. Once, before any control.
void SubstituteFormFace();

// The font at its character height in pixels (not the cell's).
QFont QtFont(const Font& font);

}  // namespace ui
