// A flat rectangle in the form's field colour without an outline, drawn on the window's face
// colour.
#pragma once

#include <QWidget>

namespace ui {

class ShapeBox : public QWidget {
    Q_OBJECT

public:
    explicit ShapeBox(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace ui
