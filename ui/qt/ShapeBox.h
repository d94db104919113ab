// A flat filled rectangle without an outline, drawn on the window's face colour.
#pragma once

#include <QColor>
#include <QWidget>

namespace ui {

class ShapeBox : public QWidget {
    Q_OBJECT

public:
    ShapeBox(QColor fill, QWidget* parent);

    QColor FillColour() const { return fill_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_;
};

}  // namespace ui
