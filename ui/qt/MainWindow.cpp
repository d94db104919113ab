#include "ui/qt/MainWindow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include "ui/Rules.h"
#include "ui/qt/FormQt.h"

namespace ui {

namespace {

template <typename Widget>
Widget* Named(Widget* control, Control which) {
    const QString name = QtText(FormOf(which).name);
    control->setObjectName(name);
    control->setAccessibleName(name);
    control->setGeometry(QtRect(RectInWindow(which)));
    return control;
}

// Top-left of the outer rectangle on the primary screen.
QPoint CentredOnPrimaryScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return {};
    const QRect g = screen->geometry();
    const Point at = CentredWindowPosition({g.left(), g.top(), g.width(), g.height()});
    return {at.x, at.y};
}

}  // namespace

MainWindow::MainWindow()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QtText(kWindowTitle));
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The buttons' tooltip shows whenever the pointer rests on them, also while another
    // program's window is the active one; Qt would show it for the active window only.
    setAttribute(Qt::WA_AlwaysShowToolTips);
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
        case QEvent::Resize: FitOuterRectangle(); break;
        default: break;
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
    const Size client =
        ClientSizeWithin({frame.left(), frame.top(), frame.right(), frame.bottom()});
    const QSize clientSize(client.width, client.height);
    if (clientSize.isValid() && size() != clientSize) setFixedSize(clientSize);
    if (!placedWithFrame_) {
        // The first placement was made before the frame existed; place the outer rectangle again.
        placedWithFrame_ = true;
        move(CentredOnPrimaryScreen());
    }
}

std::unique_ptr<MainWindow> CreateMainWindow() {
    auto window = std::make_unique<MainWindow>();
    // Without a frame yet the client area is the whole outer rectangle.
    window->setFixedSize(kWindowOuterSize.width, kWindowOuterSize.height);
    window->move(CentredOnPrimaryScreen());
    window->setWindowIcon(QGuiApplication::windowIcon());

    // Form order, each first a child of the window.
    MainWindow* w = window.get();
    w->codeShapeBox = Named(new ShapeBox(w), Control::ShapeBox);
    w->codeEditBox = Named(new EditBox(FormOf(Control::EditBox).caption, w), Control::EditBox);
    w->copyButton =
        Named(new SuperBtn(QtText(FormOf(Control::CopyButton).caption), w), Control::CopyButton);
    w->openPageButton = Named(new SuperBtn(QtText(FormOf(Control::OpenPageButton).caption), w),
                              Control::OpenPageButton);
    w->authPageLink =
        Named(new HyperLinker(QtText(FormOf(Control::AuthPageLink).caption), kAuthPageAddress, w),
              Control::AuthPageLink);

    // The edit box belongs inside the shape box, at its place measured from the box's corner.
    const Rect inBox = FormOf(Control::EditBox).rect;
    w->codeEditBox->setParent(w->codeShapeBox);
    w->codeEditBox->move(inBox.left, inBox.top);

    // The first control in form order lies on top, the last at the bottom: raise in reverse.
    QWidget* const inFormOrder[kControlCount] = {w->codeShapeBox, w->codeEditBox, w->copyButton,
                                                 w->openPageButton, w->authPageLink};
    for (int i = kControlCount - 1; i >= 0; --i) {
        if (!FormOf(static_cast<Control>(i)).inShapeBox) inFormOrder[i]->raise();
    }
    for (int i = 0; i < kControlCount; ++i) {
        inFormOrder[i]->setVisible(FormOf(static_cast<Control>(i)).visible);
    }

    // The native window exists from here on; a toolkit that could not make one fails here,
    // before anything is shown.
    window->winId();
    if (window->windowHandle() == nullptr || window->windowHandle()->handle() == nullptr) {
        return nullptr;
    }
    return window;
}

}  // namespace ui
