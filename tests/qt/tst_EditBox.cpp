// The code field: read-only, centred, borderless, its colours and font, and a selection that
// stays visible without the focus.
#include <QFontDatabase>
#include <QFontInfo>
#include <QTest>
#include <QTextBlock>

#include "ShownWindowTest.h"

// Every test gets a freshly shown window, so box_ is taken again in Shown().
class tst_EditBox : public test::ShownWindowTest {
    Q_OBJECT

protected:
    void Shown() override { box_ = window_->codeEditBox; }

private slots:
    // A window that is created but never shown starts with the form's placeholder text, and
    // ShowAuthCode replaces it with the fake service's code without showing the window.
    void holdsTheCodeBeforeTheFirstShow() {
        auto hidden = ui::CreateMainWindow();
        QVERIFY(hidden);
        QCOMPARE(hidden->codeEditBox->Content(), authcode::Text("认证码"));
        ui::ShowAuthCode(ui::CodeWindowOf(*hidden), test::FakeServices());
        QVERIFY(!hidden->isVisible());
        QCOMPARE(hidden->codeEditBox->Content(), test::g_code);
    }

    // The empty and the Chinese rows check that text goes through std::string as UTF-8 and comes
    // back unchanged.
    void contentRoundTrips_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("code") << "5AAFBA-037C99";
        QTest::newRow("digest failed") << "-";
        QTest::newRow("empty") << "";
        QTest::newRow("chinese") << QString::fromUtf8("认证码");
    }
    void contentRoundTrips() {
        QFETCH(QString, text);
        box_->SetContent(text.toStdString());
        QCOMPARE(box_->Content(), text.toStdString());
        // Selection start 0, length 0 after every new content.
        QCOMPARE(box_->textCursor().position(), 0);
        QVERIFY(!box_->textCursor().hasSelection());
        // The mask keeps only the horizontal bits, because the option may also carry vertical
        // alignment.
        QCOMPARE(box_->document()->firstBlock().layout()->textOption().alignment() &
                     Qt::AlignHorizontal_Mask,
                 Qt::AlignHCenter);
    }

    void typingChangesNothing_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("key");
        // A key of 0 means that the row presses no single key and only types letters.
        QTest::newRow("letters") << "abc" << 0;
        QTest::newRow("enter") << "" << int(Qt::Key_Return);
        QTest::newRow("backspace") << "" << int(Qt::Key_Backspace);
        QTest::newRow("delete") << "" << int(Qt::Key_Delete);
    }
    void typingChangesNothing() {
        QFETCH(QString, typed);
        QFETCH(int, key);
        // The box only takes focus on a click, so clicking it is what lets the typed keys reach
        // it.
        QTest::mouseClick(box_->viewport(), Qt::LeftButton, {}, QPoint(30, 10));
        QVERIFY(box_->hasFocus());
        if (!typed.isEmpty()) QTest::keyClicks(box_, typed);
        if (key != 0) QTest::keyClick(box_, Qt::Key(key));
        // Ctrl+V is tried in every row as well; whatever the clipboard holds, the content must
        // stay the code that ShownWindow set.
        QTest::keyClick(box_, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box_->Content(), test::g_code);
        QVERIFY(box_->isReadOnly());
    }

    void lookAndPointer() {
        QCOMPARE(box_->geometry(), QRect(7, 3, 127, 26));
        QCOMPARE(box_->frameShape(), QFrame::NoFrame);
        QCOMPARE(box_->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(box_->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(box_->viewport()->cursor().shape(), Qt::IBeamCursor);
        QCOMPARE(box_->focusPolicy(), Qt::ClickFocus);
        const QImage image = box_->grab().toImage();
        // Pixels one in from opposite corners show that the field colour reaches the edges with no
        // frame drawn.
        QCOMPARE(image.pixelColor(1, 1), QColor(0xE6, 0xE6, 0xE6));
        QCOMPARE(image.pixelColor(image.width() - 2, image.height() - 2), QColor(0xE6, 0xE6, 0xE6));
        // The darkest pixel is the text colour, where a glyph covers a whole pixel.
        QColor darkest(Qt::white);
        // The scan starts from white, so any darker pixel replaces it; antialiased glyph edges are
        // lighter than the text colour.
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixelColor(x, y).lightness() < darkest.lightness()) {
                    darkest = image.pixelColor(x, y);
                }
            }
        }
        QCOMPARE(darkest, QColor(0x2F, 0x2F, 0x2F));
    }

    // The requested face, or a CJK face in its place: Chinese text never falls back to boxes.
    void fontHasChineseGlyphs() {
        const QFont font = box_->font();
        // The size is set in pixels; a font sized in points would report a pixelSize() of -1.
        QCOMPARE(font.pixelSize(), 14);
        QCOMPARE(font.weight(), QFont::Normal);
        QVERIFY(!font.underline() && !font.italic() && !font.strikeOut());
        // QFontInfo reports the family that was actually matched, so a substituted face is the one
        // that gets checked.
        const QString family = QFontInfo(font).family();
        QVERIFY2(QFontDatabase::writingSystems(family).contains(QFontDatabase::SimplifiedChinese),
                 qPrintable("no Chinese glyphs in " + family));
    }

    void selectionStaysVisibleWithoutFocus() {
        QTest::mouseClick(box_->viewport(), Qt::LeftButton, {}, QPoint(30, 10));
        box_->selectAll();
        const QImage focused = box_->grab().toImage();
        // Clicking the copy button moves the focus out of the box, as the next line checks.
        QTest::mouseClick(window_->copyButton, Qt::LeftButton);
        QVERIFY(!box_->hasFocus());
        QVERIFY(box_->textCursor().hasSelection());
        const QImage unfocused = box_->grab().toImage();
        const QColor highlight = box_->palette().color(QPalette::Active, QPalette::Highlight);
        auto highlighted = [&](const QImage& image) {
            int count = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x)
                    count += image.pixelColor(x, y) == highlight;
            }
            return count;
        };
        // More than 20 highlight pixels shows that the selection was painted at all; equal counts
        // show that without focus it keeps the active highlight colour.
        QVERIFY(highlighted(focused) > 20);
        QCOMPARE(highlighted(unfocused), highlighted(focused));
    }

private:
    // This pointer does not own the box; it points into window_ and is valid only while that
    // window lives.
    ui::EditBox* box_ = nullptr;
};

QTEST_MAIN(tst_EditBox)
#include "tst_EditBox.moc"
