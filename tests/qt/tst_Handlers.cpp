// The clipboard really holds the copy. What each button asks of the desktop is a row of the
// behaviour table (tst_Behaviour).
#include <QClipboard>
#include <QMimeData>
#include <QTest>

#include "WindowUnderTest.h"
#include "platform/Platform.h"

class tst_Handlers : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ui::SubstituteFormFace(); }
    void init() {
        window_ = test::ShownWindow();
        QVERIFY(window_);
    }
    void cleanup() { window_.reset(); }

    // The copy that other programs read back, on the platform's own clipboard.
    void clipboardHoldsTheText_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("code") << "5AAFBA-037C99";
        QTest::newRow("failed code") << "-";
    }
    void clipboardHoldsTheText() {
        QFETCH(QString, text);
        QGuiApplication::clipboard()->setText(QStringLiteral("earlier contents"));
        QVERIFY(platform::PutTextOnClipboard(text.toStdString()));
        QCOMPARE(QGuiApplication::clipboard()->text(), text);
        QCOMPARE(QGuiApplication::clipboard()->mimeData()->formats(),
                 QStringList{QStringLiteral("text/plain")});
    }

private:
    std::unique_ptr<ui::MainWindow> window_;
};

QTEST_MAIN(tst_Handlers)
#include "tst_Handlers.moc"
