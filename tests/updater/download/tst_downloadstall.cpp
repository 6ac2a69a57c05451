#include "downloadcontrol.h"
#include "httptestserver.h"
#include "testenv.h"
#include "updatedescription.h"
#include "updatefixture.h"
#include "updaterun.h"
#include "updatesandbox.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// The stall checks at their real interval: a range that receives nothing is counted at the first
// 30 s check and reported at the second, once for the whole download.
class TestDownloadStall : public QObject
{
    Q_OBJECT

private slots:
    void reportsSilentRangesAtSecondCheck();
    void reportsASilentDescriptionServer();
    void reportsASizeRequestThatIsNeverAnswered();
};

void TestDownloadStall::reportsSilentRangesAtSecondCheck()
{
    QTemporaryDir dir;
    HttpTestServer server;
    QVERIFY(server.start());
    HttpTestServer::Resource silent;
    silent.content = QByteArray(1000, 'x');
    silent.stallAfter = 0;
    server.setResource("/silent", silent);

    DownloadControl control;
    QSignalSpy failed(&control, &DownloadControl::downloadErrorSignal);
    QSignalSpy finished(&control, &DownloadControl::downloadFinishSignal);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(control.startDownload(server.url("/silent").toString(), dir.filePath("silent"), 2));

    // The first check (30 s) only counts; nothing is reported a quarter of a minute later.
    QVERIFY(!QTest::qWaitFor([&failed]() { return !failed.isEmpty(); }, 45000));
    QVERIFY(QTest::qWaitFor([&failed]() { return !failed.isEmpty(); }, 20000));
    QVERIFY2(clock.elapsed() >= 59500, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(failed.first().at(0).toString(), QString("The current network is unstable"));
    QCOMPARE(failed.first().at(1).toBool(), false);
    QTest::qWait(500); // the other range's report, due at the same moment, must be swallowed
    QCOMPARE(failed.size(), 1);
    QCOMPARE(finished.size(), 0);
}

// The description request has the same check: a server that takes the request and never
// answers ends the run with the notice at the second check instead of keeping the window at
// its first step.
void TestDownloadStall::reportsASilentDescriptionServer()
{
    UpdateSandbox sandbox;
    QVERIFY(sandbox.isValid());
    HttpTestServer::Resource silent;
    silent.content = QByteArray(1000, ' ');
    silent.stallAfter = 0;
    sandbox.server().setResource("/update.json", silent);

    UpdateRun run;
    QElapsedTimer clock;
    clock.start();
    QVERIFY(run.run(75000));
    QVERIFY2(clock.elapsed() >= 59500, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(run.noticed);
    QCOMPARE(run.noticeText, QString("The current network is unstable"));
    QVERIFY(run.noticeShown);
    const QList<UpdateRun::Step> steps { { 0, "Downloading update config" } };
    QCOMPARE(run.steps, steps);
}

// The package's size request at the real interval: a server that never answers it ends the
// run with the download error at the second check instead of keeping it "downloading".
void TestDownloadStall::reportsASizeRequestThatIsNeverAnswered()
{
    UpdateSandbox sandbox;
    QVERIFY(sandbox.isValid());
    const QString packages = sandbox.server().url("/packages/").toString();
    UpdateDescription description;
    description.setInstaller(UpdateFixture::md5Of("setup"), packages + "setup.exe");
    description.setFixUpdatePacket(UpdateFixture::md5Of("fix"), packages + "fix.pak", {});
    sandbox.serveDescription(description.toJson());
    HttpTestServer::Resource silent;
    silent.content = "setup";
    silent.noAnswer = true;
    sandbox.server().setResource("/packages/setup.exe", silent, "HEAD");

    UpdateRun run;
    QElapsedTimer clock;
    clock.start();
    QVERIFY(run.run(75000));
    QVERIFY2(clock.elapsed() >= 59500, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(run.noticed);
    QCOMPARE(run.noticeText, QString("The current network is unstable"));
    QVERIFY(run.noticeShown);
    QCOMPARE(run.steps.last(), UpdateRun::Step(9, QStringLiteral("Downloading installer")));
    QCOMPARE(sandbox.server().requests("HEAD", "/packages/setup.exe").size(), 1);
}

VUN_TEST_GUILESS_MAIN(TestDownloadStall)
#include "tst_downloadstall.moc"
