#include "httptestserver.h"
#include "secondstage.h"
#include "testenv.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Second stages of the built updater over one installation: while one runs (its description
// request held by a server that never answers), another ends at once with exit code 0 and a
// run-log line; once the first is killed, the next one takes its stale lock.
class TestOneRun : public QObject
{
    Q_OBJECT

private slots:
    void runsOneAtATime();

private:
    void startSecondStage(QProcess &process);
    QStringList logsWith(const QString &line) const;

    QTemporaryDir m_dir;
    HttpTestServer m_server;
};

void TestOneRun::startSecondStage(QProcess &process)
{
    SecondStage::start(process, m_server.url(QStringLiteral("/update.json")),
                       m_dir.filePath(QStringLiteral("install")),
                       m_dir.filePath(QStringLiteral("data")));
}

QStringList TestOneRun::logsWith(const QString &line) const
{
    QStringList found;
    const QDir work(m_dir.filePath(QStringLiteral("data/pelrow/VunUpdater")));
    for (const QString &name : work.entryList({ QStringLiteral("updater_*.log") }, QDir::Files)) {
        QFile log(work.filePath(name));
        if (log.open(QIODevice::ReadOnly) && log.readAll().contains(line.toUtf8()))
            found << name;
    }
    return found;
}

void TestOneRun::runsOneAtATime()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("install"))));
    QVERIFY(m_server.start());
    HttpTestServer::Resource silent;
    silent.content = "{}";
    silent.stallAfter = 0;
    m_server.setResource(QStringLiteral("/update.json"), silent);
    const QString refused
        = QStringLiteral("another update run holds the work folder, this one ends");

    QProcess first;
    startSecondStage(first);
    QVERIFY(QTest::qWaitFor([&]() { return m_server.requests().size() == 1; }, 30000));

    QProcess second;
    startSecondStage(second);
    QVERIFY(QTest::qWaitFor([&]() { return second.state() == QProcess::NotRunning; }, 30000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(logsWith(refused).size(), 1);
    QCOMPARE(m_server.requests().size(), 1);
    QCOMPARE(first.state(), QProcess::Running);

    // A run that was killed leaves its lock behind; the next run is not kept out by it.
    first.kill();
    QVERIFY(first.waitForFinished(10000));
    QProcess third;
    startSecondStage(third);
    QVERIFY(QTest::qWaitFor([&]() { return m_server.requests().size() == 2; }, 30000));
    QCOMPARE(logsWith(refused).size(), 1);
    third.kill();
    QVERIFY(third.waitForFinished(10000));
}

VUN_TEST_GUILESS_MAIN(TestOneRun)
#include "tst_onerun.moc"
