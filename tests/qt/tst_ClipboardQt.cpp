// The Qt clipboard (platform/qt/ClipboardQt.cpp) really holds the copy. What each button asks
// of the desktop is a row of the behaviour table (tst_Behaviour).
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>

#include "platform/Platform.h"

class tst_ClipboardQt : public QObject {
    Q_OBJECT

private slots:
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
};

QTEST_MAIN(tst_ClipboardQt)
#include "tst_ClipboardQt.moc"
