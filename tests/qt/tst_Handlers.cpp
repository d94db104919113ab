// The two button actions read the code back from the edit box, copy it, and (前往认证) always
// ask for the page afterwards; and the clipboard really holds the copy.
#include <QClipboard>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include "WindowUnderTest.h"
#include "platform/Platform.h"

using Requests = std::vector<std::string>;
Q_DECLARE_METATYPE(Requests)

class tst_Handlers : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ui::SubstituteFormFace(); }
    void init() {
        window_ = test::ShownWindow();
        QVERIFY(window_);
    }
    void cleanup() { window_.reset(); }

    void buttonActions_data() {
        const std::string page = "open:http://" AUTH_SITE_HOST "/authkolvan";
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("openPage");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<Requests>("requests");
        QTest::newRow("copy the code") << "5AAFBA-037C99" << false << 1
                                       << Requests{"copy:5AAFBA-037C99"};
        QTest::newRow("copy a failed code") << "-" << false << 1 << Requests{"copy:-"};
        QTest::newRow("copy from an empty box") << "" << false << 1 << Requests{};
        QTest::newRow("copy, then the page") << "5AAFBA-037C99" << true << 1
                                             << Requests{"copy:5AAFBA-037C99", page};
        QTest::newRow("a failed code, then the page") << "-" << true << 1
                                                      << Requests{"copy:-", page};
        QTest::newRow("empty box: the page all the same") << "" << true << 1 << Requests{page};
        QTest::newRow("two clicks, two pages") << "5AAFBA-037C99" << true << 2
                                               << Requests{"copy:5AAFBA-037C99", page,
                                                           "copy:5AAFBA-037C99", page};
    }
    void buttonActions() {
        QFETCH(QString, content);
        QFETCH(bool, openPage);
        QFETCH(int, clicks);
        QFETCH(Requests, requests);
        window_->codeEditBox->SetContent(content.toStdString());
        ui::SuperBtn* button = openPage ? window_->openPageButton : window_->copyButton;
        for (int i = 0; i < clicks; ++i) QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(test::g_requests, requests);
    }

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
