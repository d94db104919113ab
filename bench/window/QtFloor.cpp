// The toolkit's floor: the least a Qt Widgets program does to put a titled fixed-size window on
// the screen. The window program's start-up is measured against this.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QString::fromUtf8("股票行情接口取认证特征码"));
    window.setFixedSize(256, 148);
    window.show();
    return QApplication::exec();
}
