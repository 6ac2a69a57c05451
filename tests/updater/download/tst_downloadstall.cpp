#include "silentranges.h"
#include "testenv.h"
#include "updatedescription.h"
#include "updatefixture.h"
#include "updaterun.h"
#include "updatesandbox.h"

// The stall check with a short interval: a range that receives nothing is counted at the
// first check and reported at the second, once for the whole download; the description and
// size requests have the same check. The real 30 s run in tst_downloadstall_slow.
class TestDownloadStall : public QObject
{
    Q_OBJECT

    static constexpr int kIntervalMs = 400;

    // Runs the update with the short interval: it ends with the unstable-network notice, and
    // no sooner than the second check.
    static void endsWithTheStallNotice(UpdateRun &run)
    {
        run.setStallInterval(kIntervalMs);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(run.run(2 * kIntervalMs + 20000));
        QVERIFY2(clock.elapsed() >= 2 * kIntervalMs, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(run.noticed);
        QCOMPARE(run.noticeText, QString("The current network is unstable"));
        QVERIFY(run.noticeShown);
    }

private slots:
    void reportsSilentRangesAtSecondCheck() { checkSilentRanges(kIntervalMs); }
    void reportsASilentDescriptionServer();
    void reportsASizeRequestThatIsNeverAnswered();
};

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
    endsWithTheStallNotice(run);
    if (QTest::currentTestFailed())
        return;
    const QList<UpdateRun::Step> steps { { 0, "Downloading update config" } };
    QCOMPARE(run.steps, steps);
}

// The package's size request: a server that never answers it ends the run with the download
// error at the second check instead of keeping it "downloading".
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
    silent.hold = true;
    sandbox.server().setResource("/packages/setup.exe", silent, "HEAD");

    UpdateRun run;
    endsWithTheStallNotice(run);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(run.steps.last(), UpdateRun::Step(9, QStringLiteral("Downloading installer")));
    QCOMPARE(sandbox.server().requests("HEAD", "/packages/setup.exe").size(), 1);
}

VUN_TEST_GUILESS_MAIN(TestDownloadStall)
#include "tst_downloadstall.moc"
