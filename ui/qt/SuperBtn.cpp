#include "ui/qt/SuperBtn.h"

#include <QEnterEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>

#include "ui/Rules.h"
#include "ui/qt/FormQt.h"

namespace ui {

SuperBtn::SuperBtn(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    setFlat(true);
    setAutoDefault(false);
    setDefault(false);
    setCheckable(false);
    // Focus only by a click: never a tab stop.
    setFocusPolicy(Qt::ClickFocus);
    setFont(QtFont(kButtonFont));
    setToolTip(QtText(kTooltipText));
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QColor SuperBtn::CurrentFill() const {
    return QtColour(SuperBtnFill(SuperBtnLookFor(mouseOver_, isDown(), hasFocus())));
}

void SuperBtn::paintEvent(QPaintEvent*) {
    const SuperBtnLook look = SuperBtnLookFor(mouseOver_, isDown(), hasFocus());
    QPainter painter(this);
    painter.fillRect(rect(), QtColour(SuperBtnFill(look)));
    // No edge, border or focus rectangle in the flat style.
    const Point offset = SuperBtnCaptionOffset(isDown());
    painter.setFont(font());
    painter.setPen(QtColour(SuperBtnCaptionColour(look)));
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.drawText(rect().translated(offset.x, offset.y), Qt::AlignCenter | Qt::TextWordWrap,
                     text());
}

void SuperBtn::TrackPointer(bool leftButtonHeld, bool pointerOnButton) {
    SetMouseOver(SuperBtnMouseOverAfterMove(mouseOver_, leftButtonHeld, pointerOnButton));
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
