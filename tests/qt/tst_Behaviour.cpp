// The shared behaviour table, run against the Qt window with Qt's test input through the
// window system, as a user's pointer and keyboard reach it.
#include <QTest>
#include <QToolTip>

#include "ShownWindowTest.h"
#include "behaviour/BehaviourTable.h"

using behaviour::Action;
using behaviour::Place;
using behaviour::Row;
using behaviour::Step;

// Lets the data table carry a pointer to each table row, so a row's fields need no columns of
// their own.
Q_DECLARE_METATYPE(const Row*)

namespace {

QPoint At(Place place) {
    const ui::Point p = behaviour::PointOf(place);
    return {p.x, p.y};
}

// Shift+Tab is its own key to Qt, Key_Backtab, and Perform adds the Shift modifier to it;
// Key_unknown is reached only by a value outside the listed enumerators.
Qt::Key QtKey(behaviour::Key key) {
    switch (key) {
        case behaviour::Key::Space: return Qt::Key_Space;
        case behaviour::Key::Enter: return Qt::Key_Return;
        case behaviour::Key::Escape: return Qt::Key_Escape;
        case behaviour::Key::F1: return Qt::Key_F1;
        case behaviour::Key::Tab: return Qt::Key_Tab;
        case behaviour::Key::ShiftTab: return Qt::Key_Backtab;
    }
    return Qt::Key_unknown;
}

}  // namespace

class tst_Behaviour : public test::ShownWindowTest {
    Q_OBJECT

public:
    // The table's code is what the window computes.
    tst_Behaviour() { test::g_code = behaviour::kCode; }

protected:
    // Each row starts with the pointer resting on Place::Face, so hover left by an earlier row
    // does not carry into this one.
    void Shown() override { QTest::mouseMove(Window(), At(Place::Face)); }
    // A row may end after a Press, with the left button still held; it is released here, and the
    // tooltip and any other window are dropped, so the next row starts with nothing held, shown or
    // active.
    void Closing() override {
        if (leftHeld_) QTest::mouseRelease(Window(), Qt::LeftButton, {}, At(Place::Face));
        leftHeld_ = false;
        QToolTip::hideText();
        other_.reset();
    }

private slots:
    void behaviour_data() {
        QTest::addColumn<const Row*>("row");
        // QTest runs behaviour() once per row, named by row.name, with init() and cleanup() around
        // each run.
        for (const Row& row : behaviour::Rows()) QTest::newRow(row.name.c_str()) << &row;
    }
    void behaviour() {
        QFETCH(const Row*, row);
        // The content is set before the actions run, so a copy request carries this row's text.
        window_->codeEditBox->SetContent(row->editBox);
        for (const Action& action : row->actions) Perform(action);

        // An expectation that a row leaves unset is not checked; the pixel at (2, 2) samples the
        // button's fill away from its caption.
        if (row->copyButtonFill) {
            QCOMPARE(test::PixelOf(window_->copyButton, {2, 2}),
                     ui::QtColour(*row->copyButtonFill));
        }
        if (row->openPageButtonFill) {
            QCOMPARE(test::PixelOf(window_->openPageButton, {2, 2}),
                     ui::QtColour(*row->openPageButtonFill));
        }
        if (row->requests) {
            behaviour::Requests asked;
            for (const std::string& r : test::g_requests) {
                // An open request is compared through RequestForOpen on the address after the five
                // characters of "open:"; a copy request, such as "copy:5AAFBA-037C99", is compared
                // as recorded.
                asked.push_back(r.rfind("open:", 0) == 0 ? behaviour::RequestForOpen(r.substr(5))
                                                         : r);
            }
            QCOMPARE(asked, *row->requests);
        }
        if (row->tooltipShown) {
            QCOMPARE(QToolTip::isVisible(), *row->tooltipShown);
            if (*row->tooltipShown) QCOMPARE(QToolTip::text(), ui::QtText(ui::kTooltipText));
        }
        if (row->editBoxAfter) {
            QCOMPARE(window_->codeEditBox->Content(), *row->editBoxAfter);
        }
        // Every row also requires that the window is still shown.
        QVERIFY(window_->isVisible());
    }

private:
    // Input goes to the QWindow, not the widget, so the toolkit picks the control under the point
    // as it does for a real pointer.
    QWindow* Window() { return window_->windowHandle(); }

    void Perform(const Action& action) {
        const QPoint at = At(action.place);
        switch (action.step) {
            case Step::PointAt: QTest::mouseMove(Window(), at); break;
            case Step::Press:
                QTest::mousePress(Window(), Qt::LeftButton, {}, at);
                leftHeld_ = true;
                break;
            case Step::Release:
                QTest::mouseRelease(Window(), Qt::LeftButton, {}, at);
                leftHeld_ = false;
                break;
            case Step::Click: QTest::mouseClick(Window(), Qt::LeftButton, {}, at); break;
            case Step::DoubleClick: QTest::mouseDClick(Window(), Qt::LeftButton, {}, at); break;
            case Step::PressKey:
                QTest::keyClick(
                    Window(), QtKey(action.key),
                    action.key == behaviour::Key::ShiftTab ? Qt::ShiftModifier : Qt::NoModifier);
                break;
            case Step::ActivateOtherWindow:
                // A second window over the screen's corner takes activation; other_ keeps it alive
                // until Closing().
                other_ = std::make_unique<QWidget>();
                other_->setGeometry(0, 0, 50, 50);
                other_->show();
                QApplication::setActiveWindow(other_.get());
                QVERIFY(QTest::qWaitForWindowActive(other_.get()));
                break;
            case Step::RestPointer:
                QTest::mouseMove(Window(), at);
                // Past the toolkit's tooltip delay (700 ms).
                QTest::qWait(1500);
                break;
        }
        // Queued repaints, signals and tooltips are delivered before the next step or the checks
        // read them.
        QCoreApplication::processEvents();
    }

    std::unique_ptr<QWidget> other_;
    bool leftHeld_ = false;
};

QTEST_MAIN(tst_Behaviour)
#include "tst_Behaviour.moc"
