#include "ui/qt/ShapeBox.h"

#include <QPainter>
#include <QPaintEvent>

namespace ui {

ShapeBox::ShapeBox(QColor fill, QWidget* parent) : QWidget(parent), fill_(fill) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ShapeBox::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // The face colour first, as for any control, then the rectangle over the whole client area.
    painter.fillRect(event->rect(), palette().color(QPalette::Button));
    painter.setPen(Qt::NoPen);
    painter.fillRect(rect(), fill_);
}

}  // namespace ui
