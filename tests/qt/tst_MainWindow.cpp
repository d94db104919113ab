// The window as created: its frame, size, position, controls, stacking and keys.
#include <QScreen>
#include <QWindow>
#include <QTest>

#include "ShownWindowTest.h"
#include "tests/ui/WindowGeometry.h"
#include "ui/Rules.h"
#include "ui/qt/ApplicationIcon.h"

class tst_MainWindow : public test::ShownWindowTest {
    Q_OBJECT

private slots:
    void fixedFrameWithCloseButtonOnly() {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const ui::Point centred = ui::CentredWindowPosition(
            {screen.left(), screen.top(), screen.width(), screen.height()});
        QCOMPARE(window_->frameGeometry().topLeft(), QPoint(centred.x, centred.y));
        // The offscreen platform reports a frame, as a window manager does: the client area
        // shrinks so the outer rectangle stays 256 x 148.
        const QMargins frame = window_->windowHandle()->frameMargins();
        QVERIFY(!frame.isNull());
        const QSize outer(test::kOuterSize.width, test::kOuterSize.height);
        QCOMPARE(window_->frameGeometry().size(), outer);
        QCOMPARE(window_->size(), outer.shrunkBy(frame));
        QCOMPARE(window_->minimumSize(), window_->maximumSize());
        const Qt::WindowFlags flags = window_->windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(flags & Qt::WindowTitleHint);
        QVERIFY(flags & Qt::WindowSystemMenuHint);
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(!(flags & Qt::WindowStaysOnTopHint));
        QCOMPARE(window_->windowTitle(), QString::fromUtf8("股票行情接口取认证特征码"));
        QVERIFY(window_->parentWidget() == nullptr);
    }

    void controlsInFormOrder_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<bool>("visible");
        for (const test::ControlGeometry& c : test::kControlGeometry) {
            const ui::Rect& r = c.inParent;
            QTest::newRow(c.name) << QString::fromUtf8(c.name) << QString::fromUtf8(c.parent)
                                  << QRect(r.left, r.top, r.width, r.height) << c.visible;
        }
    }
    void controlsInFormOrder() {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QRect, geometry);
        QFETCH(bool, visible);
        auto* control = window_->findChild<QWidget*>(name);
        QVERIFY2(control != nullptr, qPrintable(name));
        QCOMPARE(control->parentWidget()->objectName(), parent);
        QCOMPARE(control->geometry(), geometry);
        QCOMPARE(control->isVisible(), visible);
        QCOMPARE(control->accessibleName(), name);
        QVERIFY(control->isEnabled());
        QVERIFY(!(control->focusPolicy() & Qt::TabFocus));
    }

    void firstInFormOrderLiesOnTop() {
        QList<QWidget*> order;
        for (QObject* child : window_->children()) {
            if (auto* w = qobject_cast<QWidget*>(child)) order.prepend(w);  // last child is on top
        }
        const QList<QWidget*> expected{window_->codeShapeBox, window_->copyButton,
                                       window_->openPageButton, window_->authPageLink};
        QCOMPARE(order, expected);
    }

    // The hidden link lies on the copy button; a click there copies.
    void clickOverTheHiddenLinkCopies() {
        const QPoint over(test::kOverHiddenLinkAndCopyButton.x,
                          test::kOverHiddenLinkAndCopyButton.y);
        QCOMPARE(window_->childAt(over), window_->copyButton);
        // Through the window system, so the toolkit picks the control under the point.
        QTest::mouseClick(window_->windowHandle(), Qt::LeftButton, {}, over);
        QCOMPARE(test::g_requests, std::vector<std::string>{"copy:" + test::g_code});
    }

    void linkHoldsTheAddress() {
        QCOMPARE(window_->authPageLink->WebAddress(),
                 authcode::Text("http://" AUTH_SITE_HOST "/authkolvan"));
        QCOMPARE(window_->authPageLink->Caption(), QString::fromUtf8("接口认证"));
    }

    void paintedColours() {
        const QImage image = window_->grab().toImage();
        const QColor face = window_->palette().color(QPalette::Button);
        QCOMPARE(image.pixelColor(2, 2), face);
        QCOMPARE(image.pixelColor(20, 95 - 40), face);
        // The shape box is one light-grey field with the edit box: no outline at its edges.
        for (QPoint p : {QPoint(54, 21), QPoint(194, 52), QPoint(57, 37), QPoint(124, 22)}) {
            QCOMPARE(image.pixelColor(p), QColor(0xE6, 0xE6, 0xE6));
        }
        QCOMPARE(image.pixelColor(53, 21), face);
        QCOMPARE(image.pixelColor(195, 52), face);
    }

    // What each key does is a row of the behaviour table; here, that neither Tab nor
    // Shift+Tab moves the focus out of the edit box, to the window or anywhere else.
    void tabKeepsTheFocusInTheEditBox_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("tab") << int(Qt::Key_Tab);
        QTest::newRow("shift+tab") << int(Qt::Key_Backtab);
    }
    void tabKeepsTheFocusInTheEditBox() {
        QFETCH(int, key);
        QTest::mouseClick(window_->codeEditBox->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        QTest::keyClick(window_.get(), Qt::Key(key));
        QTest::keyClick(focus, Qt::Key(key));
        QCOMPARE(QApplication::focusWidget(), focus);
    }

    void hasTheApplicationIcon() {
        const QList<QSize> sizes = window_->windowIcon().availableSizes();
        QVERIFY(sizes.contains(QSize(16, 16)));
        QVERIFY(sizes.contains(QSize(32, 32)));
        QCOMPARE(window_->windowIcon().pixmap(QSize(32, 32)).size(), QSize(32, 32));
    }
};

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // As the program does: the window takes the application's icon.
    QApplication::setWindowIcon(ui::ApplicationIcon());
    tst_MainWindow test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_MainWindow.moc"
