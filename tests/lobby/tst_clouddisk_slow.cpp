// The cloud-disk page's real intervals: a page that does not load is reloaded once after
// 10 s and given up after the second 10 s; the reload button rests for 2 s. Each runs once.
#include "clouddiskpage.h"
#include "enginecore.h"
#include "httptestserver.h"
#include "pages/imclouddisktabwidget.h"
#include "pages/imclouddiskwidget.h"
#include "testenv.h"
#include "widgetkit.h"

#include <QPushButton>
#include <QtTest>
#include <memory>

using VunEngine::CoreEngineControl;

class TestCloudDiskSlow : public QObject
{
    Q_OBJECT

    HttpTestServer server;

    int requestsOf(int type)
    {
        return server.requests("GET", CloudDiskTestPage::pagePath(type)).size();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(server.start());
        CloudDiskTestPage::serve(server);
        CoreEngineControl::signIn(CoreEngineControl::demoUser("teacher"));
    }

    void stalledPageReloadedOnce()
    {
        HttpTestServer::Resource stalled;
        stalled.content = CloudDiskTestPage::html();
        stalled.stallAfter = 0;
        server.setResource(CloudDiskTestPage::pagePath(1), stalled);
        ImCloudDiskTabWidget tab;
        tab.show(); // the pages load after the window's first frame
        ImCloudDiskWidget *personal = tab.diskWidget(1);
        QTRY_COMPARE_WITH_TIMEOUT(requestsOf(1), 1, 20000);
        QTest::qWait(500);
        // The first load starts no watch: nothing happens until the page is shown.
        QCOMPARE(requestsOf(1), 1);
        QVERIFY(!personal->view()->isLoadedFinished());

        tab.loadCloudDisk();
        QTRY_COMPARE(requestsOf(1), 2);
        QTest::qWait(9000);
        QCOMPARE(requestsOf(1), 2);
        QTRY_COMPARE_WITH_TIMEOUT(requestsOf(1), 3, 3000);
        // The second time-out gives up.
        QTest::qWait(11500);
        QCOMPARE(requestsOf(1), 3);
        QVERIFY(!personal->view()->isLoadedFinished());
        CloudDiskTestPage::serve(server);
    }

    // Two quick reloads: the button rests for 2000 ms after the first.
    void reloadButtonRests()
    {
        ImCloudDiskTabWidget tab;
        tab.show();
        auto *reload = tab.findChild<QPushButton *>("reloadBtn");
        QVERIFY(reload);
        QTRY_COMPARE_WITH_TIMEOUT(tab.diskWidget(1)->view()->page()->title(),
                                  QStringLiteral("bridge"), 20000);
        const int before = requestsOf(1);
        QTest::mouseClick(reload, Qt::LeftButton);
        QVERIFY(!reload->isEnabled());
        QTest::mouseClick(reload, Qt::LeftButton);
        QTRY_COMPARE(requestsOf(1), before + 1);
        QTest::qWait(1700);
        QVERIFY(!reload->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(reload->isEnabled(), 1000);
        QCOMPARE(requestsOf(1), before + 1);
    }
};

VUN_TEST_MAIN(TestCloudDiskSlow)

#include "tst_clouddisk_slow.moc"
