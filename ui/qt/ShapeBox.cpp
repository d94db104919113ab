#include "ui/qt/ShapeBox.h"

#include <QPainter>
#include <QPaintEvent>

#include "ui/qt/FormQt.h"

namespace ui {

ShapeBox::ShapeBox(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ShapeBox::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // The face colour first, as for any control, then the rectangle over the whole client area.
    painter.fillRect(event->rect(), palette().color(QPalette::Button));
    painter.setPen(Qt::NoPen);
    painter.fillRect(rect(), QtColour(kFieldColour));
}

}  // namespace ui
