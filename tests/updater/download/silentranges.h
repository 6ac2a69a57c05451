#pragma once
// The stall rule of a ranged download, at a given check interval: two ranges that receive
// nothing are counted at the first check and reported at the second, once for the whole
// download. Call from a test function; it fails that test.

#include "downloadcontrol.h"
#include "httptestserver.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

inline void checkSilentRanges(int intervalMs)
{
    QTemporaryDir dir;
    HttpTestServer server;
    QVERIFY(server.start());
    HttpTestServer::Resource silent;
    silent.content = QByteArray(1000, 'x');
    silent.stallAfter = 0;
    server.setResource("/silent", silent);

    DownloadControl control;
    control.setStallInterval(intervalMs);
    QSignalSpy failed(&control, &DownloadControl::downloadErrorSignal);
    QSignalSpy finished(&control, &DownloadControl::downloadFinishSignal);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(control.startDownload(server.url("/silent").toString(), dir.filePath("silent"), 2));

    // The first check only counts: nothing is reported half an interval after it.
    QVERIFY(!QTest::qWaitFor([&failed]() { return !failed.isEmpty(); }, intervalMs * 3 / 2));
    QVERIFY(QTest::qWaitFor([&failed]() { return !failed.isEmpty(); }, intervalMs + 20000));
    QVERIFY2(clock.elapsed() >= 2 * intervalMs - intervalMs / 60,
             qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(failed.first().at(0).toString(), QString("The current network is unstable"));
    QCOMPARE(failed.first().at(1).toBool(), false);
    // The other range's report was due at the same check; it must be swallowed.
    QTest::qWait(qMin(intervalMs, 500));
    QCOMPARE(failed.size(), 1);
    QCOMPARE(finished.size(), 0);
}
