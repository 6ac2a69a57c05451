#include "httptestserver.h"
#include "secondstage.h"
#include "testenv.h"
#include "updatedescription.h"
#include "updatefixture.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString client = QStringLiteral("pelrow");

// Version '1' or '2' of a small installation: 200 files, a library and the client program.
QMap<QString, QByteArray> version(char number)
{
    QMap<QString, QByteArray> files;
    for (int i = 0; i < 200; ++i)
        files.insert(QStringLiteral("files/f%1.txt").arg(i, 3, 10, QLatin1Char('0')),
                     QByteArray("v") + number + ' ' + QByteArray::number(i));
    files.insert(QStringLiteral("bin/lib.dll"), QByteArray(2 * 1024 * 1024, number));
    files.insert(client, UpdateFixture::fakeProgramBytes() + "v" + number);
    return files;
}

QMap<QString, QByteArray> installedFiles(const QString &root)
{
    QMap<QString, QByteArray> files;
    QDirIterator entries(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString file = entries.next();
        if (!file.endsWith(QLatin1String(".calls")))
            files.insert(QDir(root).relativeFilePath(file), UpdateFixture::readFile(file));
    }
    return files;
}

// Gives `path` and everything below it to `uid`.
bool giveTo(const QString &path, uint uid, uint gid)
{
    bool given = ::chown(QFile::encodeName(path).constData(), uid, gid) == 0;
    QDirIterator entries(path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                         QDirIterator::Subdirectories);
    while (entries.hasNext())
        given = ::lchown(QFile::encodeName(entries.next()).constData(), uid, gid) == 0 && given;
    return given;
}

} // namespace

// Second stages of the built updater over one installation: while one runs (its description
// request held by a server that never answers), another ends at once with exit code 0 and a
// run-log line; once the first is killed, the next one takes its stale lock. The same holds
// for the runs of two users, each with a data folder of its own.
class TestOneRun : public QObject
{
    Q_OBJECT

private slots:
    void runsOneAtATime();
    void runsOneAtATimeForTwoUsers();

private:
    void startSecondStage(QProcess &process);
    QStringList logsWith(const QString &line) const;
    static QStringList logsWith(const QString &workDir, const QString &line);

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
    return logsWith(m_dir.filePath(QStringLiteral("data/pelrow/VunUpdater")), line);
}

QStringList TestOneRun::logsWith(const QString &workDir, const QString &line)
{
    QStringList found;
    const QDir work(workDir);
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
    QVERIFY(m_server.isListening() || m_server.start());
    HttpTestServer::Resource silent;
    silent.content = "{}";
    silent.stallAfter = 0;
    m_server.setResource(QStringLiteral("/update.json"), silent);
    const QString refused
        = QStringLiteral("another update run holds the installation or the work folder, this one "
                         "ends");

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

void TestOneRun::runsOneAtATimeForTwoUsers()
{
    if (::geteuid() != 0)
        QSKIP("running the updater as two users needs root (setpriv); not root here");
    // Below the system's temporary folder: the test's private home is closed to other users.
    QTemporaryDir base(QStringLiteral("/tmp/vun-tworuns-XXXXXX"));
    QVERIFY(base.isValid());
    QVERIFY(::chmod(QFile::encodeName(base.path()).constData(), 0755) == 0);
    const uint group = 61000;
    const uint users[] = { 61001, 61002 };

    // An installation every user of it may update; each user has a data folder of its own
    // with the package already fetched.
    const QString install = base.filePath(QStringLiteral("install"));
    const QMap<QString, QByteArray> v1 = version('1');
    const QMap<QString, QByteArray> v2 = version('2');
    QVERIFY(UpdateFixture::writeTree(install, v1, client));
    for (const QString &folder : { install, install + "/files", install + "/bin" })
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0777) == 0);
    const QString source = base.filePath(QStringLiteral("source/replace"));
    QVERIFY(UpdateFixture::writeTree(source, v2, client));
    const QString package = base.filePath(QStringLiteral("replace.pak"));
    QVERIFY(UpdateFixture::pack(source, package, { QStringLiteral("-mx=1") }));
    UpdateDescription description;
    const QString packages = QStringLiteral("http://cdn.invalid/packages/");
    description.setInstaller(UpdateFixture::md5Of("no installer"), packages + "setup.exe");
    description.setFixUpdatePacket(UpdateFixture::md5Of("no self-update"), packages + "fix.pak",
                                   {});
    description.setPartialPacket(QStringLiteral("1.0"), UpdateFixture::md5Of("no patch"),
                                 packages + "partial.pak", UpdateFixture::md5(package),
                                 packages + "replace.pak");
    QVERIFY(m_server.isListening() || m_server.start());
    m_server.setContent(QStringLiteral("/shared/update.json"), description.toJson());

    QString workDirs[2];
    QProcessEnvironment environments[2];
    for (int i = 0; i < 2; ++i) {
        const QString home = base.filePath(QStringLiteral("user%1").arg(i + 1));
        workDirs[i] = home + QStringLiteral("/data/pelrow/VunUpdater");
        QVERIFY(QDir().mkpath(workDirs[i]));
        QVERIFY(QFile::copy(package, workDirs[i] + QStringLiteral("/replace.pak")));
        for (const char *folder : { "tmp", "run", "config", "cache" })
            QVERIFY(QDir().mkpath(home + QLatin1Char('/') + QLatin1String(folder)));
        QVERIFY(::chmod(QFile::encodeName(home + "/run").constData(), 0700) == 0);
        QVERIFY(giveTo(home, users[i], group));
        environments[i].insert(QStringLiteral("HOME"), home);
        environments[i].insert(QStringLiteral("TMPDIR"), home + QStringLiteral("/tmp"));
        environments[i].insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/run"));
        environments[i].insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
        environments[i].insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    }
    const QUrl url = m_server.url(QStringLiteral("/shared/update.json"));
    const auto descriptionRequests = [this]() {
        return m_server.requests("GET", QStringLiteral("/shared/update.json")).size();
    };

    // The first user's run is stopped in the middle of its install.
    QProcessEnvironment stopping = environments[0];
    stopping.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(VUN_STOP_AT_RENAME_LIBRARY));
    stopping.insert(QStringLiteral("VUN_STOP_AT"),
                    QStringLiteral("before:") + install + QStringLiteral("/files/f100.txt"));
    QProcess first;
    SecondStage::startAs(first, users[0], group, url, install,
                         base.filePath(QStringLiteral("user1/data")), stopping);
    QVERIFY(first.waitForStarted());
    QVERIFY2(QTest::qWaitFor(
                 [&]() {
                     return UpdateFixture::processState(first.processId()) == 'T'
                         || first.state() == QProcess::NotRunning;
                 },
                 60000),
             "the first run did not reach the point");
    QCOMPARE(UpdateFixture::processState(first.processId()), 'T');
    QCOMPARE(descriptionRequests(), 1);
    const auto leftovers = [&install]() {
        QStringList found;
        QDirIterator entries(install, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (entries.hasNext()) {
            const QString file = entries.next();
            if (file.contains(QLatin1String(".updater")))
                found << file;
        }
        return found;
    };
    const QStringList keptByTheFirst = leftovers();
    QVERIFY(!keptByTheFirst.isEmpty());

    // The second user's run ends at once, asking nothing and touching nothing.
    QProcess second;
    SecondStage::startAs(second, users[1], group, url, install,
                         base.filePath(QStringLiteral("user2/data")), environments[1]);
    QVERIFY(second.waitForFinished(30000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(logsWith(workDirs[1],
                      QStringLiteral("another update run holds the installation or the work "
                                     "folder, this one ends"))
                 .size(),
             1);
    QCOMPARE(descriptionRequests(), 1);
    QCOMPARE(leftovers(), keptByTheFirst);
    QVERIFY(QFileInfo::exists(workDirs[1] + QStringLiteral("/replace.pak")));

    // The first run goes on and completes the update, nothing of it removed.
    ::kill(pid_t(first.processId()), SIGCONT);
    QVERIFY(first.waitForFinished(60000));
    QCOMPARE(first.exitStatus(), QProcess::NormalExit);
    QCOMPARE(first.exitCode(), 0);
    QVERIFY(installedFiles(install) == v2);
    QVERIFY(!QFileInfo::exists(workDirs[0]));
}

VUN_TEST_GUILESS_MAIN(TestOneRun)
#include "tst_onerun.moc"
