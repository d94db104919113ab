// A flat push button painted in one colour per state, lit while the mouse is over it.
#pragma once

#include <QColor>
#include <QPushButton>

namespace ui {

struct SuperBtnColours {
    QColor text;
    QColor normal;
    QColor hot;      // mouse over or pressed
    QColor focused;
};

class SuperBtn : public QPushButton {
    Q_OBJECT

public:
    SuperBtn(const QString& caption, const QString& tooltip, const SuperBtnColours& colours,
             const QFont& font, QWidget* parent);

    bool MouseOver() const { return mouseOver_; }
    // The fill of the current state: hot beats focused beats normal.
    QColor CurrentFill() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;

private:
    // A pointer arriving with the left button held lights nothing unless already lit, so a drag
    // started elsewhere passes over the button unnoticed.
    void TrackPointer(bool leftButtonHeld, bool pointerOnButton);
    void SetMouseOver(bool on);

    SuperBtnColours colours_;
    bool mouseOver_ = false;
};

}  // namespace ui
