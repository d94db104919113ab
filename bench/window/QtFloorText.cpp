// The toolkit's floor for a window that shows Chinese text: the bare floor plus one label, so
// the font database and a CJK face are loaded as in any program that draws such text.
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include "ui/Form.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QString::fromUtf8(ui::kWindowTitle));
    window.setFixedSize(ui::kWindowOuterSize.width, ui::kWindowOuterSize.height);
    QLabel label(QString::fromUtf8(ui::FormOf(ui::Control::CopyButton).caption), &window);
    window.show();
    return QApplication::exec();
}
