// The flat button: its colour in every state, its caption while pressed, hover tracking with
// the drag rule, focus only by click, and its keys.
#include <QHelpEvent>
#include <QSignalSpy>
#include <QToolTip>
#include <QTest>

#include "WindowUnderTest.h"

using test::PixelOf;
using test::PointAt;

namespace {

const QColor kNormal(0x00, 0x88, 0xFF);
const QColor kHot(0x4D, 0xA6, 0xFF);
const QColor kFocused(0x00, 0x45, 0x8A);
const QPoint kCorner(2, 2);  // far from the caption

}  // namespace

class tst_SuperBtn : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ui::SubstituteFormFace(); }

    void init() {
        window_ = test::ShownWindow();
        QVERIFY(window_);
        button_ = window_->copyButton;
        other_ = window_->openPageButton;
        // Start with the pointer over neither button.
        PointAt(window_.get(), QPoint(5, 5));
    }
    void cleanup() { window_.reset(); }

    void colourOfEachState_data() {
        QTest::addColumn<bool>("hover");
        QTest::addColumn<bool>("pressed");
        QTest::addColumn<bool>("focused");
        QTest::addColumn<QColor>("fill");
        QTest::newRow("normal") << false << false << false << kNormal;
        QTest::newRow("mouse over") << true << false << false << kHot;
        QTest::newRow("pressed") << true << true << false << kHot;
        QTest::newRow("focused") << false << false << true << kFocused;
        QTest::newRow("mouse over beats focused") << true << false << true << kHot;
        QTest::newRow("pressed beats focused") << true << true << true << kHot;
    }
    void colourOfEachState() {
        QFETCH(bool, hover);
        QFETCH(bool, pressed);
        QFETCH(bool, focused);
        QFETCH(QColor, fill);
        if (focused) {
            QTest::mouseClick(button_, Qt::LeftButton);
            PointAt(window_.get(), QPoint(5, 5));
            QVERIFY(button_->hasFocus());
        }
        if (hover) PointAt(button_, button_->rect().center());
        if (pressed) QTest::mousePress(button_, Qt::LeftButton);
        QCOMPARE(PixelOf(button_, kCorner), fill);
        QCOMPARE(button_->CurrentFill(), fill);
        // The caption is white whatever the state.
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
        QCOMPARE(PixelOf(button_, kCorner), kNormal);
        PointAt(window_.get(), QPoint(5, 5));
        QVERIFY(!other_->MouseOver());
        QCOMPARE(PixelOf(other_, kCorner), kNormal);
    }

    // A drag that started elsewhere does not light the button, neither through the toolkit's
    // grab nor when a move with the left button held reaches the button itself.
    void dragFromElsewhereDoesNotLight() {
        QWidget* field = window_->codeEditBox->viewport();
        QTest::mousePress(field, Qt::LeftButton, {}, QPoint(5, 5));
        PointAt(button_, button_->rect().center());
        QVERIFY(!button_->MouseOver());
        QMouseEvent heldMove(QEvent::MouseMove, QPointF(button_->rect().center()),
                             QPointF(button_->mapToGlobal(button_->rect().center())),
                             Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(button_, &heldMove);
        QVERIFY(!button_->MouseOver());
        QCOMPARE(PixelOf(button_, kCorner), kNormal);
        QTest::mouseRelease(field, Qt::LeftButton, {}, QPoint(5, 5));

        // Once lit, a move with the button held keeps it lit.
        PointAt(button_, button_->rect().center());
        QVERIFY(button_->MouseOver());
        QApplication::sendEvent(button_, &heldMove);
        QVERIFY(button_->MouseOver());
    }

    void releaseOutsideRaisesNoClick() {
        QSignalSpy clicks(button_, &QAbstractButton::clicked);
        QTest::mousePress(button_, Qt::LeftButton);
        PointAt(window_.get(), QPoint(5, 5));
        QTest::mouseRelease(window_.get(), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(clicks.count(), 0);
        QTest::mouseClick(button_, Qt::LeftButton);
        QCOMPARE(clicks.count(), 1);
    }

    void focusOnlyByClick() {
        QCOMPARE(button_->focusPolicy(), Qt::ClickFocus);
        QTest::keyClick(window_.get(), Qt::Key_Tab);
        QVERIFY(!button_->hasFocus());
        QVERIFY(!other_->hasFocus());
        QTest::mouseClick(button_, Qt::LeftButton);
        QVERIFY(button_->hasFocus());
    }

    // Space clicks the focused button; Enter, Esc, F1, Tab and Shift+Tab change nothing.
    void keysOnAFocusedButton_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("clicks");
        QTest::newRow("space") << int(Qt::Key_Space) << 1;
        QTest::newRow("enter") << int(Qt::Key_Return) << 0;
        QTest::newRow("keypad enter") << int(Qt::Key_Enter) << 0;
        QTest::newRow("escape") << int(Qt::Key_Escape) << 0;
        QTest::newRow("F1") << int(Qt::Key_F1) << 0;
        QTest::newRow("tab") << int(Qt::Key_Tab) << 0;
        QTest::newRow("shift+tab") << int(Qt::Key_Backtab) << 0;
    }
    void keysOnAFocusedButton() {
        QFETCH(int, key);
        QFETCH(int, clicks);
        QTest::mouseClick(button_, Qt::LeftButton);
        PointAt(window_.get(), QPoint(5, 5));
        QSignalSpy spy(button_, &QAbstractButton::clicked);
        QTest::keyClick(button_, Qt::Key(key));
        QCOMPARE(spy.count(), clicks);
        QVERIFY(window_->isVisible());
        QVERIFY(button_->hasFocus());
        QCOMPARE(PixelOf(button_, kCorner), kFocused);
    }

    // The focus colour stays after the pointer leaves, until the focus moves elsewhere.
    void focusColourEndsWhenFocusMoves() {
        QTest::mouseClick(button_, Qt::LeftButton);
        PointAt(window_.get(), QPoint(5, 5));
        QCOMPARE(PixelOf(button_, kCorner), kFocused);
        QTest::mouseClick(window_->codeEditBox->viewport(), Qt::LeftButton);
        QVERIFY(window_->codeEditBox->hasFocus());
        QCOMPARE(PixelOf(button_, kCorner), kNormal);
    }

    void focusColourEndsWhenAnotherWindowIsActivated() {
        QTest::mouseClick(button_, Qt::LeftButton);
        PointAt(window_.get(), QPoint(5, 5));
        QCOMPARE(PixelOf(button_, kCorner), kFocused);
        QWidget other;
        other.setGeometry(0, 0, 50, 50);
        other.show();
        QApplication::setActiveWindow(&other);
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QCOMPARE(PixelOf(button_, kCorner), kNormal);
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

    // Hover lights the button also while another window is the active one.
    void hoverWhileAnotherWindowIsActive() {
        QWidget other;
        other.setGeometry(0, 0, 50, 50);
        other.show();
        QApplication::setActiveWindow(&other);
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(!window_->isActiveWindow());
        PointAt(button_, button_->rect().center());
        QVERIFY(button_->MouseOver());
        QCOMPARE(PixelOf(button_, kCorner), kHot);
    }

private:
    using SuperBtn = ui::SuperBtn;
    std::unique_ptr<ui::MainWindow> window_;
    ui::SuperBtn* button_ = nullptr;
    ui::SuperBtn* other_ = nullptr;
};

QTEST_MAIN(tst_SuperBtn)
#include "tst_SuperBtn.moc"
