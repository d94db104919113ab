#include "ui/qt/SuperBtn.h"

#include <QGuiApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>

namespace ui {

SuperBtn::SuperBtn(const QString& caption, const QString& tooltip, const SuperBtnColours& colours,
                   const QFont& font, QWidget* parent)
    : QPushButton(caption, parent), colours_(colours) {
    setFlat(true);
    setAutoDefault(false);
    setDefault(false);
    setCheckable(false);
    // Focus only by a click: never a tab stop.
    setFocusPolicy(Qt::ClickFocus);
    setFont(font);
    setToolTip(tooltip);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QColor SuperBtn::CurrentFill() const {
    if (mouseOver_ || isDown()) return colours_.hot;
    if (hasFocus()) return colours_.focused;
    return colours_.normal;
}

void SuperBtn::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), CurrentFill());
    // No edge, border or focus rectangle in the flat style; the caption moves while pressed.
    QRect captionRect = rect();
    if (isDown()) captionRect.translate(1, 1);
    painter.setFont(font());
    painter.setPen(colours_.text);
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.drawText(captionRect, Qt::AlignCenter | Qt::TextWordWrap, text());
}

void SuperBtn::TrackPointer(bool leftButtonHeld, bool pointerOnButton) {
    if (leftButtonHeld && !mouseOver_) return;
    SetMouseOver(pointerOnButton);
}

void SuperBtn::SetMouseOver(bool on) {
    if (mouseOver_ == on) return;
    mouseOver_ = on;
    update();
}

void SuperBtn::mouseMoveEvent(QMouseEvent* event) {
    const bool leftHeld = (event->buttons() & Qt::LeftButton) != 0;
    // While the button holds the mouse it also sees moves outside itself.
    TrackPointer(leftHeld, rect().contains(event->position().toPoint()));
    QPushButton::mouseMoveEvent(event);
}

void SuperBtn::enterEvent(QEnterEvent* event) {
    TrackPointer((QGuiApplication::mouseButtons() & Qt::LeftButton) != 0, true);
    QPushButton::enterEvent(event);
}

void SuperBtn::leaveEvent(QEvent* event) {
    SetMouseOver(false);
    QPushButton::leaveEvent(event);
}

void SuperBtn::focusOutEvent(QFocusEvent* event) {
    SetMouseOver(false);
    QPushButton::focusOutEvent(event);
}

bool SuperBtn::event(QEvent* event) {
    // The mouse was taken from us (a popup, a grab elsewhere): whatever the pointer does now is
    // not over this button as far as we can tell.
    if (event->type() == QEvent::UngrabMouse || event->type() == QEvent::Hide) {
        SetMouseOver(false);
    }
    return QPushButton::event(event);
}

}  // namespace ui
