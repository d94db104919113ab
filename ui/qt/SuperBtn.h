// A flat push button painted in one colour per state, lit while the mouse is over it, with the
// form's tooltip.
#pragma once

#include <QColor>
#include <QPushButton>

namespace ui {

class SuperBtn : public QPushButton {
    Q_OBJECT

public:
    SuperBtn(const QString& caption, QWidget* parent);

    bool MouseOver() const { return mouseOver_; }
    // The fill of the current state.
    QColor CurrentFill() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;

private:
    void TrackPointer(bool leftButtonHeld, bool pointerOnButton);
    void SetMouseOver(bool on);

    bool mouseOver_ = false;
};

}  // namespace ui
