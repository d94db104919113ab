// The toolkit's floor: the least a Qt Widgets program does to put a titled fixed-size window on
// the screen. The window program's start-up is measured against this.
#include <QApplication>
#include <QWidget>

#include "ui/Form.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QString::fromUtf8(ui::kWindowTitle));
    window.setFixedSize(ui::kWindowOuterSize.width, ui::kWindowOuterSize.height);
    window.show();
    return QApplication::exec();
}
