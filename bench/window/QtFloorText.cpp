// The toolkit's floor for a window that shows Chinese text: the bare floor plus one label, so
// the font database and a CJK face are loaded as in any program that draws such text.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QString::fromUtf8("股票行情接口取认证特征码"));
    window.setFixedSize(256, 148);
    QLabel label(QString::fromUtf8("复制认证码"), &window);
    window.show();
    return QApplication::exec();
}
