#include "ui/qt/MainWindow.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QWindow>

#include "ui/qt/AuthPageAddress.h"
#include "ui/qt/FormFont.h"

namespace ui {

namespace {

const QColor kFieldGrey(0xE6, 0xE6, 0xE6);
const QColor kCodeText(0x2F, 0x2F, 0x2F);
const SuperBtnColours kButtonColours{QColor(0xFF, 0xFF, 0xFF), QColor(0x00, 0x88, 0xFF),
                                     QColor(0x4D, 0xA6, 0xFF), QColor(0x00, 0x45, 0x8A)};
constexpr int kFontWeightNormal = 400;

QString U8(const char* text) { return QString::fromUtf8(text); }

template <typename Control>
Control* Named(Control* control, const char* name, QRect geometry) {
    control->setObjectName(U8(name));
    control->setAccessibleName(U8(name));
    control->setGeometry(geometry);
    return control;
}

}  // namespace

MainWindow::MainWindow()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(U8(kMainWindowTitle));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void MainWindow::paintEvent(QPaintEvent* event) {
    // The face colour of buttons, looked up at each paint so a change of theme shows at once.
    QPainter(this).fillRect(event->rect(), palette().color(QPalette::Button));
}

bool MainWindow::focusNextPrevChild(bool) { return true; }

bool MainWindow::event(QEvent* event) {
    const bool result = QWidget::event(event);
    switch (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
            FitOuterRectangle();
            break;
        default:
            break;
    }
    return result;
}

void MainWindow::FitOuterRectangle() {
    const QWindow* window = windowHandle();
    if (window == nullptr) return;
    const QMargins frame = window->frameMargins();
    // Act once per frame the window manager reports, so a manager that insists on another size
    // cannot draw us into a loop of requests.
    if (frame.isNull() || frame == fittedFrame_) return;
    fittedFrame_ = frame;
    const QSize client(kMainWindowOuterSize.width() - frame.left() - frame.right(),
                       kMainWindowOuterSize.height() - frame.top() - frame.bottom());
    if (client.isValid() && size() != client) setFixedSize(client);
    if (!placedWithFrame_) {
        // The first placement was made before the frame existed; place the outer rectangle again.
        placedWithFrame_ = true;
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            move(CentredWindowPosition(screen->geometry()));
        }
    }
}

QPoint CentredWindowPosition(const QRect& screen) {
    // Integer division truncating toward zero, also for a screen smaller than the window.
    return {screen.left() + (screen.width() - kMainWindowOuterSize.width()) / 2,
            screen.top() + (screen.height() - kMainWindowOuterSize.height()) / 2};
}

std::unique_ptr<MainWindow> CreateMainWindow() {
    auto window = std::make_unique<MainWindow>();
    // Without a frame yet the client area is the whole outer rectangle.
    window->setFixedSize(kMainWindowOuterSize);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        window->move(CentredWindowPosition(screen->geometry()));
    }
    window->setWindowIcon(QGuiApplication::windowIcon());

    // Form order. Every control is created hidden and shown at the end.
    window->codeShapeBox =
        Named(new ShapeBox(kFieldGrey, window.get()), "外形框_本机认证码", {54, 21, 141, 32});
    window->codeEditBox = Named(new EditBox("认证码", kCodeText, kFieldGrey,
                                            FormFont(14, kFontWeightNormal, false), window.get()),
                                "编辑框_认证码", {61, 24, 127, 26});
    const QFont buttonFont = FormFont(12, kFontWeightNormal, false);
    window->copyButton = Named(new SuperBtn(U8("复制认证码"), U8("确认"), kButtonColours,
                                            buttonFont, window.get()),
                               "按钮_复制认证码", {13, 76, 103, 32});
    window->openPageButton = Named(new SuperBtn(U8("前往认证"), U8("确认"), kButtonColours,
                                                buttonFont, window.get()),
                                   "按钮_跳到认证", {124, 76, 103, 32});
    window->authPageLink = Named(new HyperLinker(U8("接口认证"), kAuthPageAddress, window.get()),
                                 "超级链接框_认证", {8, 88, 109, 16});

    // The edit box belongs inside the shape box, 7, 3 from its corner.
    window->codeEditBox->setParent(window->codeShapeBox);
    window->codeEditBox->move(7, 3);

    // The first control in form order lies on top, the hidden link at the bottom.
    window->authPageLink->raise();
    window->openPageButton->raise();
    window->copyButton->raise();
    window->codeShapeBox->raise();

    window->codeShapeBox->setVisible(true);
    window->codeEditBox->setVisible(true);
    window->copyButton->setVisible(true);
    window->openPageButton->setVisible(true);
    window->authPageLink->setVisible(false);

    // The native window exists from here on; a toolkit that could not make one fails here,
    // before anything is shown.
    window->winId();
    if (window->windowHandle() == nullptr || window->windowHandle()->handle() == nullptr) {
        return nullptr;
    }
    return window;
}

}  // namespace ui
