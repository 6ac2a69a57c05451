#include "homeworkpagefixture.h"
#include "homeworksubwidget.h"
#include "homeworkwidget.h"
#include "sharedui/imsignalobject.h"
#include "windowaudit.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>
#include <unistd.h>

class TestHomeworkSubWidget : public QObject
{
    Q_OBJECT

    PageFixture::Service service;

private slots:
    void initTestCase()
    {
        WindowAudit::applyClientLooks();
        QVERIFY(service.start());
    }

    // While its page loads (the close glyph over it) and once loaded: drawn whole.
    void windowIsDrawnWhole()
    {
        QPointer<HomeworkSubWidget> sub = new HomeworkSubWidget(
            service.url("/client/homework/sub/index.html"), QSize(300, 200));
        sub->show();
        QVERIFY(QTest::qWaitForWindowExposed(sub));
        auto *closeButton = sub->findChild<QPushButton *>();
        if (closeButton->isVisible())
            VUN_AUDIT_WINDOW(sub);
        QVERIFY(PageFixture::waitForBridge(sub->getWebView()));
        VUN_AUDIT_WINDOW(sub);
        sub->close();
        QTRY_VERIFY(sub.isNull());
    }

    // The sub page tells every list page to reload, and closes itself 200 ms after it asks;
    // a call in between is still handled.
    void pageReloadsTheListAndCloses()
    {
        QScopedPointer<HomeworkWidget> list(new HomeworkWidget);
        list->loadHomeworkListUrl("12", "student");
        QVERIFY(PageFixture::waitForBridge(list->getWebView()));
        // Registers the key under which the list page wants to be told to reload; the same key
        // comes back in the call checked at the end.
        PageFixture::eval(list->getWebView(), "hw.setReloadMainWidgetCbKey('reload')");

        QPointer<HomeworkSubWidget> sub = new HomeworkSubWidget(
            service.url("/client/homework/sub/index.html"), QSize(300, 200));
        sub->show();
        QVERIFY(PageFixture::waitForBridge(sub->getWebView()));
        QSignalSpy reloads(ImSignalObject::instance(), &ImSignalObject::refreshHomework);
        QSignalSpy closes(sub.data(), &HomeworkSubWidget::signalClose);

        QElapsedTimer clock;
        // Both calls are made in one script, so the reload is asked for while the delayed close is
        // already pending.
        PageFixture::eval(sub->getWebView(), "hw.closeWidget(); hw.reloadMainWidget();");
        clock.start();
        QTRY_COMPARE(reloads.count(), 1);
        QVERIFY(clock.elapsed() < 200);
        QVERIFY(sub && closes.isEmpty());
        QTRY_VERIFY(sub.isNull());
        // The limit lies 10 ms below the delay because the clock is started after eval(), when the
        // delay may already be running.
        QVERIFY(clock.elapsed() >= 190);
        QTRY_COMPARE(PageFixture::calls(list->getWebView()),
                     QJsonArray { QJsonArray { "reload" } });
    }

    // The sub page offers the common protocol too: in a classroom its views and edits go to
    // the host.
    void pageDrivesTheImageMethods()
    {
        QPointer<HomeworkSubWidget> sub = new HomeworkSubWidget(
            service.url("/client/homework/sub/index.html"), QSize(300, 200));
        sub->setIsInClassroom(true);
        sub->show();
        QVERIFY(PageFixture::waitForBridge(sub->getWebView()));
        QSignalSpy handed(sub.data(), &HomeworkBaseWidget::signalOpenHomeworkImageInClassroom);
        PageFixture::eval(
            sub->getWebView(),
            "hw.imgEdit('{\"src\":\"a.png\"}', 'e');"
            "hw.imgsView('{\"index\":1,\"list\":[{},{}],\"actions\":[\"edit\"]}', 'v');");
        QTRY_COMPARE(handed.count(), 2);
        // The edit arrives with index -1, the mark for editing without a view. The view keeps its
        // index 1, and its "edit" action becomes the true flag in the third argument.
        QCOMPARE(handed.at(0).at(1).toInt(), -1);
        QCOMPARE(handed.at(1).at(1).toInt(), 1);
        QCOMPARE(handed.at(1).at(2).toBool(), true);
        sub->close();
        QTRY_VERIFY(sub.isNull());
    }

    // After a failed load the close button stays: it is the only way out of the window.
    void closeButtonStaysAfterARefusedConnection()
    {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        // Listening for a moment yields a port that was free; once the socket is closed,
        // connecting to it is refused.
        const quint16 port = closed.serverPort();
        closed.close();
        auto *window = new HomeworkSubWidget(
            QStringLiteral("http://127.0.0.1:%1/client/homework/sub/index.html").arg(port),
            QSize(300, 200));
        QPointer<HomeworkSubWidget> guard(window);
        QSignalSpy loaded(window->getWebView(), &VunWebView::signalPageLoadFinished);
        window->show();
        QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), 20000);
        QCOMPARE(loaded.at(0).at(0).toBool(), false);
        auto *closeButton = window->findChild<QPushButton *>();
        QVERIFY(closeButton->isVisible());
        closeButton->click();
        QTRY_VERIFY(guard.isNull());
    }

    // The shell relies on the final size right after construction to centre the window.
    void constructorSetsTheWindowUp()
    {
        auto *window = new HomeworkSubWidget(QStringLiteral("about:blank"), QSize(400, 300));
        QPointer<HomeworkSubWidget> guard(window);
        QCOMPARE(window->objectName(), QStringLiteral("HomeworkSubWidget"));
        // The window adds 14 pixels to the page size in each direction: 400 x 300 becomes 414 x
        // 314. The minimum is the same, so the window cannot shrink below it.
        QCOMPARE(window->size(), QSize(414, 314));
        QCOMPARE(window->minimumSize(), QSize(414, 314));
        QCOMPARE(window->windowModality(), Qt::ApplicationModal);
        QVERIFY(window->testAttribute(Qt::WA_DeleteOnClose));
        QVERIFY(window->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(window->pageUrl(), QStringLiteral("about:blank"));
        window->close();
        QTRY_VERIFY(guard.isNull());
    }

    void closeButtonUntilThePageHasLoaded()
    {
        QTemporaryDir dir;
        const QString page = dir.filePath(QStringLiteral("sub.html"));
        QFile file(page);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<html><body>homework</body></html>");
        file.close();

        auto *window = new HomeworkSubWidget(QUrl::fromLocalFile(page).toString(), QSize(300, 200));
        QPointer<HomeworkSubWidget> guard(window);
        window->show();
        auto *closeButton = window->findChild<QPushButton *>();
        QVERIFY(closeButton);
        // For a page 300 wide the window is 314 wide, so the button starts at 276 and ends at 300,
        // which leaves 14 pixels at the right as at the top.
        QCOMPARE(closeButton->geometry(), QRect(window->width() - 38, 14, 24, 24));
        QTRY_VERIFY_WITH_TIMEOUT(!closeButton->isVisible(), 20000);

        // With the button hidden after loading, closing has to work through the signal alone.
        emit window->signalClose();
        QTRY_VERIFY(guard.isNull());
    }

    void closeButtonClosesTheWindow()
    {
        auto *window = new HomeworkSubWidget(QStringLiteral("about:blank"), QSize(300, 200));
        QPointer<HomeworkSubWidget> guard(window);
        auto *closeButton = window->findChild<QPushButton *>();
        QVERIFY(closeButton);
        // The window is never shown here; click() needs an enabled button, not a visible one.
        closeButton->click();
        QTRY_VERIFY(guard.isNull());
    }
};

VUN_TEST_MAIN(TestHomeworkSubWidget)
#include "tst_homeworksubwidget.moc"
