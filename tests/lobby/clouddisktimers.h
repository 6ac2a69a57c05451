#pragma once
// The cloud-disk page's intervals, at the lengths a test gives: a page that does not load is
// reloaded once when the load watch runs out and given up when it runs out again; the reload
// button rests after a click. Call from a test function; a failure fails that test.

#include "clouddiskpage.h"
#include "enginecore.h"
#include "httptestserver.h"
#include "pages/imclouddisktabwidget.h"
#include "pages/imclouddiskwidget.h"
#include "widgetkit/vunwebview.h"
#include "widgetkit/waitingspinnerwidget.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QtTest>

namespace CloudDiskTimers {

// Starts `server` with both disks' pages and signs a teacher in: the set-up of every test.
inline bool startService(HttpTestServer &server)
{
    if (!server.start())
        return false;
    CloudDiskTestPage::serve(server);
    VunEngine::CoreEngineControl::signIn(VunEngine::CoreEngineControl::demoUser("teacher"));
    return true;
}

inline int requestsOf(const HttpTestServer &server, int type)
{
    return server.requests("GET", CloudDiskTestPage::pagePath(type)).size();
}

inline void checkStalledPageReloadedOnce(HttpTestServer &server, int watchMs)
{
    HttpTestServer::Resource stalled;
    stalled.content = CloudDiskTestPage::html();
    stalled.stallAfter = 0;
    server.setResource(CloudDiskTestPage::pagePath(1), stalled);
    ImCloudDiskTabWidget tab;
    tab.show(); // the pages load after the window's first frame
    ImCloudDiskWidget *personal = tab.diskWidget(1);
    personal->setLoadTimeout(watchMs);
    auto *spinner = personal->findChild<WaitingSpinnerWidget *>();
    QVERIFY(spinner);
    QTRY_COMPARE_WITH_TIMEOUT(requestsOf(server, 1), 1, 20000);
    // The first load starts no watch: nothing happens until the page is shown.
    QTest::qWait(qMin(watchMs * 3 / 2, 1500));
    QCOMPARE(requestsOf(server, 1), 1);
    QVERIFY(!personal->view()->isLoadedFinished());

    QElapsedTimer clock;
    clock.start();
    tab.loadCloudDisk();
    QTRY_COMPARE(requestsOf(server, 1), 2);
    // One reload when the watch runs out (a coarse timer may end it 5 % early), not before.
    QTRY_COMPARE_WITH_TIMEOUT(requestsOf(server, 1), 3, watchMs + 20000);
    QVERIFY2(clock.elapsed() >= watchMs * 95 / 100, qPrintable(QString::number(clock.elapsed())));
    // The second watch gives up: its spinner stops, and no request follows.
    QVERIFY(spinner->isSpinning());
    QTRY_VERIFY_WITH_TIMEOUT(!spinner->isSpinning(), watchMs + 20000);
    QVERIFY2(clock.elapsed() >= 2 * watchMs * 95 / 100,
             qPrintable(QString::number(clock.elapsed())));
    QTest::qWait(300);
    QCOMPARE(requestsOf(server, 1), 3);
    QVERIFY(!personal->view()->isLoadedFinished());
    CloudDiskTestPage::serve(server);
}

// Two quick clicks: the button rests after the first, so the page reloads once.
inline void checkReloadButtonRests(HttpTestServer &server, int restMs)
{
    ImCloudDiskTabWidget tab;
    tab.setReloadRest(restMs);
    tab.show();
    auto *reload = tab.findChild<QPushButton *>("reloadBtn");
    QVERIFY(reload);
    QTRY_COMPARE_WITH_TIMEOUT(tab.diskWidget(1)->view()->page()->title(), QStringLiteral("bridge"),
                              20000);
    const int before = requestsOf(server, 1);
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(reload, Qt::LeftButton);
    QVERIFY(!reload->isEnabled());
    QTest::mouseClick(reload, Qt::LeftButton);
    QTRY_COMPARE(requestsOf(server, 1), before + 1);
    // Enabled again once the rest is over (a coarse timer may end it 5 % early), not before.
    QTRY_VERIFY_WITH_TIMEOUT(reload->isEnabled(), restMs + 20000);
    QVERIFY2(clock.elapsed() >= restMs * 95 / 100, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(requestsOf(server, 1), before + 1);
}

} // namespace CloudDiskTimers
