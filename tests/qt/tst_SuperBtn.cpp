// The flat button's own side of its behaviour: its caption in every state and while pressed,
// its hover flag with the drag rule, the keypad's Enter, and its tooltip. The fill of each
// state, focus and the other keys are rows of the behaviour table (tst_Behaviour).
#include <QHelpEvent>
#include <QSignalSpy>
#include <QToolTip>
#include <QTest>

#include "ShownWindowTest.h"

using test::PixelOf;
using test::PointAt;

namespace {

const QColor kFocused(0x00, 0x45, 0x8A);
const QPoint kCorner(2, 2);  // far from the caption

}  // namespace

class tst_SuperBtn : public test::ShownWindowTest {
    Q_OBJECT

protected:
    void Shown() override {
        button_ = window_->copyButton;
        other_ = window_->openPageButton;
        // Start with the pointer over neither button.
        PointAt(window_.get(), QPoint(5, 5));
    }

private slots:
    void captionIsWhiteInEveryState_data() {
        QTest::addColumn<bool>("hover");
        QTest::addColumn<bool>("pressed");
        QTest::addColumn<bool>("focused");
        QTest::newRow("normal") << false << false << false;
        QTest::newRow("mouse over") << true << false << false;
        QTest::newRow("pressed") << true << true << false;
        QTest::newRow("focused") << false << false << true;
        QTest::newRow("mouse over and focused") << true << false << true;
        QTest::newRow("pressed and focused") << true << true << true;
    }
    void captionIsWhiteInEveryState() {
        QFETCH(bool, hover);
        QFETCH(bool, pressed);
        QFETCH(bool, focused);
        if (focused) {
            QTest::mouseClick(button_, Qt::LeftButton);
            PointAt(window_.get(), QPoint(5, 5));
            QVERIFY(button_->hasFocus());
        }
        if (hover) PointAt(button_, button_->rect().center());
        if (pressed) QTest::mousePress(button_, Qt::LeftButton);
        const QImage image = button_->grab().toImage();
        bool white = false;
        for (int y = 0; y < image.height() && !white; ++y) {
            for (int x = 0; x < image.width() && !white; ++x) {
                white = image.pixelColor(x, y) == QColor(Qt::white);
            }
        }
        QVERIFY(white);
        if (pressed) QTest::mouseRelease(button_, Qt::LeftButton);
    }

    void captionMovesOnePixelWhilePressed() {
        PointAt(button_, button_->rect().center());
        const QImage lit = button_->grab().toImage();
        QTest::mousePress(button_, Qt::LeftButton);
        const QImage pressed = button_->grab().toImage();
        QTest::mouseRelease(button_, Qt::LeftButton);
        QVERIFY(lit != pressed);
        const QRect inner(0, 0, lit.width() - 1, lit.height() - 1);
        QCOMPARE(pressed.copy(inner.translated(1, 1)), lit.copy(inner));
    }

    void hoverFollowsThePointer() {
        PointAt(button_, button_->rect().center());
        QVERIFY(button_->MouseOver());
        QVERIFY(!other_->MouseOver());
        PointAt(other_, other_->rect().center());
        QVERIFY(!button_->MouseOver());
        QVERIFY(other_->MouseOver());
        PointAt(window_.get(), QPoint(5, 5));
        QVERIFY(!other_->MouseOver());
    }

    // A drag that started elsewhere does not light the button, neither through the toolkit's
    // grab nor when a move with the left button held reaches the button itself.
    void dragFromElsewhereDoesNotLight() {
        QWidget* field = window_->codeEditBox->viewport();
        QTest::mousePress(field, Qt::LeftButton, {}, QPoint(5, 5));
        PointAt(button_, button_->rect().center());
        QVERIFY(!button_->MouseOver());
        QMouseEvent heldMove(QEvent::MouseMove, QPointF(button_->rect().center()),
                             QPointF(button_->mapToGlobal(button_->rect().center())), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(button_, &heldMove);
        QVERIFY(!button_->MouseOver());
        QTest::mouseRelease(field, Qt::LeftButton, {}, QPoint(5, 5));

        // Once lit, a move with the button held keeps it lit.
        PointAt(button_, button_->rect().center());
        QVERIFY(button_->MouseOver());
        QApplication::sendEvent(button_, &heldMove);
        QVERIFY(button_->MouseOver());
    }

    // The keypad's Enter is a key of its own to the toolkit; like Enter, it clicks nothing.
    void keypadEnterClicksNothing() {
        QTest::mouseClick(button_, Qt::LeftButton);
        PointAt(window_.get(), QPoint(5, 5));
        QSignalSpy spy(button_, &QAbstractButton::clicked);
        QTest::keyClick(button_, Qt::Key_Enter);
        QCOMPARE(spy.count(), 0);
        QVERIFY(window_->isVisible());
        QCOMPARE(PixelOf(button_, kCorner), kFocused);
    }

    // Resting the pointer on a button shows its tooltip.
    void tooltip() {
        for (SuperBtn* b : {button_, other_}) {
            QCOMPARE(b->toolTip(), QString::fromUtf8("确认"));
            const QPoint centre = b->rect().center();
            QHelpEvent rest(QEvent::ToolTip, centre, b->mapToGlobal(centre));
            QApplication::sendEvent(b, &rest);
            QTRY_VERIFY(QToolTip::isVisible());
            QCOMPARE(QToolTip::text(), QString::fromUtf8("确认"));
            QToolTip::hideText();
        }
    }

    // Hover is tracked also while another window is the active one.
    void hoverWhileAnotherWindowIsActive() {
        QWidget other;
        other.setGeometry(0, 0, 50, 50);
        other.show();
        QApplication::setActiveWindow(&other);
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(!window_->isActiveWindow());
        PointAt(button_, button_->rect().center());
        QVERIFY(button_->MouseOver());
    }

private:
    using SuperBtn = ui::SuperBtn;
    ui::SuperBtn* button_ = nullptr;
    ui::SuperBtn* other_ = nullptr;
};

QTEST_MAIN(tst_SuperBtn)
#include "tst_SuperBtn.moc"
