// What the next start does with the files earlier processes left: buffer files written into
// their log files, or deleted when they cannot be, buffers of running processes left alone
// and reported, dump log copies; and the log set-up that runs all of it.

#include "corekit/vunsettings.h"
#include "logappender.h"
#include "logblockbuffer.h"
#include "logdecoder.h"
#include "logfolders.h"
#include "logrecovery.h"
#include "logsetup.h"
#include "testenv.h"
#include "testlogkey.h"

#include <QtTest>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <vector>

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// A buffer file as a process leaves it when it ends without closing its log.
QByteArray bufferWithLines(const QList<QByteArray> &lines)
{
    std::vector<uint8_t> memory(153600);
    LogBlockBuffer buffer(memory.data(), memory.size(), true, kTestLogPublicKey);
    for (const QByteArray &line : lines)
        buffer.write(line.constData(), size_t(line.size()));
    return QByteArray(reinterpret_cast<const char *>(memory.data()), int(memory.size()));
}

// A buffer file of this build holding the lines in its first region.
QByteArray bufferFileWithLines(const QList<QByteArray> &lines)
{
    return bufferWithLines(lines) + QByteArray(153600 + 32, '\0');
}

QList<QByteArray> numberedLines(const char *word, int count)
{
    QList<QByteArray> lines;
    for (int i = 1; i <= count; ++i)
        lines.append(QByteArray("[I][2020-01-15 +1.0 10:11:12.000][4711, 4711][][a.cpp, f, 1][")
                     + word + ' ' + QByteArray::number(i) + '\n');
    return lines;
}

// Files written by the build before buffer files had two regions (tests/launcher/log/landed):
// a closed log, and a killed process's log with its single-region buffer, stored without its
// trailing zero bytes.
QString landedFile(const char *name)
{
    return QStringLiteral(VUN_TEST_DATA_DIR "/landed/") + QLatin1String(name);
}

// A small disk of its own (a 64 MiB tmpfs on a temporary folder), mounted for one test and
// gone with it, with the log folder on it.
class SmallDisk
{
public:
    SmallDisk()
        : m_path(QFile::encodeName(m_dir.path()))
    {
        m_mounted = m_dir.isValid()
            && ::mount("tmpfs", m_path.constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                       "size=64m,mode=0700")
                == 0;
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        if (m_mounted)
            QDir().mkpath(folder());
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(m_path.constData(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }
    QString why() const
    {
        return QStringLiteral("cannot mount a 64 MiB tmpfs on %1 (%2): needs root")
            .arg(m_dir.path(), m_error);
    }
    QString path() const { return m_dir.path(); }
    QString folder() const { return m_dir.path() + QStringLiteral("/log"); }
    qint64 used() const
    {
        struct statvfs disk
        {
        };
        return ::statvfs(m_path.constData(), &disk) == 0
            ? qint64(disk.f_blocks - disk.f_bfree) * qint64(disk.f_frsize)
            : -1;
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_path;
    bool m_mounted = false;
    QString m_error;
};

// The rows of the tests of a leftover on a small disk.
void leftOverOwnerRows()
{
    QTest::addColumn<bool>("ownId");
    // ownId: the leftover carries the id of the start that finds it (an earlier process with
    // that id), else of a process that has ended, whose log file is there
    QTest::newRow("dead process") << false;
    QTest::newRow("own id") << true;
}

// Fills the disk that `path` is on to the last page with a file of that name.
bool fillDisk(const QString &path)
{
    QFile fill(path);
    if (!fill.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    for (const int size : { 1 << 20, 4096, 1 }) {
        const QByteArray chunk(size, 'x');
        while (fill.write(chunk) == chunk.size()) { }
    }
    return true;
}

void removeAll(const QString &folder)
{
    for (const QString &name : QDir(folder).entryList(QDir::Files))
        QFile::remove(folder + '/' + name);
}

void setLogKeySetting(const QString &value, bool present)
{
    VunSettings::release();
    QSettings settings(VunSettings::settingsFilePath(), QSettings::IniFormat);
    if (present)
        settings.setValue(QStringLiteral("logPublicKey"), value);
    else
        settings.remove(QStringLiteral("logPublicKey"));
    settings.sync();
}

} // namespace

class TestLogRecovery : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void publicKey_data();
    void publicKey();
    void dumpLogsAreCopiedOnce();
    void bufferWithoutItsLogFile_data();
    void bufferWithoutItsLogFile();
    void logFileIsALink();
    void ownBufferNameIsALink();
    void runningInstanceIsLeftAlone_data();
    void runningInstanceIsLeftAlone();
    void oversizedLeftOverOnASmallDisk_data();
    void oversizedLeftOverOnASmallDisk();
    void sparseLeftOverOnAFullDisk_data();
    void sparseLeftOverOnAFullDisk();
    void recoveryOnAFullDiskWaitsForRoom_data();
    void recoveryOnAFullDiskWaitsForRoom();
    void killedRightAfterOpening();
    void killedWhileRotating();
    void killedWritingOwnLeftOver_data();
    void killedWritingOwnLeftOver();
    void damagedBlockHeader_data();
    void damagedBlockHeader();
    void randomBlockWithValidMagic();
    void recoveryJournalAgainstTheLog_data();
    void recoveryJournalAgainstTheLog();
    void killedDuringBlockWrite_data();
    void killedDuringBlockWrite();
    void twoStartsRecoverOnce();
    void landedBuildLogDecodes();
    void landedBuildBufferRecovers_data();
    void landedBuildBufferRecovers();
    void killedProcessIsRecoveredAtStart();

private:
    // Runs one start of the child on the log folder (taking over ownLeftOver as its own
    // buffer file when given) and expects it to end normally with 0; gives its process id.
    QString runStart(const QString &folder, const QString &ownLeftOver = QString());

    QString m_log;
    QString m_child;
};

QString TestLogRecovery::runStart(const QString &folder, const QString &ownLeftOver)
{
    QProcess process;
    QStringList arguments { QStringLiteral("start"), folder };
    if (!ownLeftOver.isEmpty())
        arguments << ownLeftOver;
    process.start(m_child, arguments);
    if (!process.waitForStarted())
        return QString();
    const QString pid = QString::number(process.processId());
    const bool finished = process.waitForFinished(20000);
    [&] {
        QVERIFY(finished);
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
    }();
    return QTest::currentTestFailed() ? QString() : pid;
}

void TestLogRecovery::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setApplicationName(QStringLiteral("pelrow"));
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
    m_log = logFolder();
    QVERIFY(QDir().mkpath(m_log));
    QVERIFY(QDir().mkpath(dumpFolder()));
    m_child = QCoreApplication::applicationDirPath() + QStringLiteral("/logchild");
}

void TestLogRecovery::publicKey_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("used");
    const QString key = QString::fromLatin1(kTestLogPublicKey);
    QTest::newRow("setting") << true << key << true;
    QTest::newRow("no setting") << false << QString() << false;
    QTest::newRow("127 characters") << true << key.left(127) << false;
    QTest::newRow("not hexadecimal")
        << true << QString(key).replace(7, 1, QLatin1Char('g')) << false;
}

void TestLogRecovery::publicKey()
{
    QFETCH(bool, present);
    QFETCH(QString, value);
    QFETCH(bool, used);
    setLogKeySetting(value, present);
    const QString key = logPublicKey();
    QCOMPARE(key == value, used);
    QCOMPARE(key.size(), 128);
}

void TestLogRecovery::dumpLogsAreCopiedOnce()
{
    const QString dumps = dumpFolder();
    QVERIFY(writeFile(dumps + QStringLiteral("/4711_abc.dmp"), "dump"));
    QVERIFY(writeFile(dumps + QStringLiteral("/999_nolog.dmp"), "dump"));
    QVERIFY(writeFile(dumps + QStringLiteral("/4711.dmp"), "dump"));
    const QString log = m_log + QStringLiteral("/pelrow_20200115_101112_123456_4711.xlog");
    QVERIFY(writeFile(log, "first"));
    QVERIFY(writeFile(m_log + QStringLiteral("/other_20200115_101112_1_4711.xlog"), "other"));

    copyLogsForDumps(QStringLiteral("pelrow"));
    QCOMPARE(readFile(dumps + QStringLiteral("/4711_abc.xlog")), QByteArray("first"));
    QCOMPARE(QDir(dumps).entryList({ QStringLiteral("*.xlog") }).size(), 1);

    QVERIFY(writeFile(log, "second"));
    copyLogsForDumps(QStringLiteral("pelrow"));
    QCOMPARE(readFile(dumps + QStringLiteral("/4711_abc.xlog")), QByteArray("first"));

    QDir(dumps).removeRecursively();
    QVERIFY(QFile::remove(log));
    QVERIFY(QFile::remove(m_log + QStringLiteral("/other_20200115_101112_1_4711.xlog")));
}

void TestLogRecovery::bufferWithoutItsLogFile_data()
{
    QTest::addColumn<QString>("buffer");
    QTest::addColumn<QStringList>("logs");

    QTest::newRow("two log files")
        << QStringLiteral("pelrow_4711.mmap2")
        << QStringList { QStringLiteral("pelrow_20200115_101112_123456_4711.xlog"),
                         QStringLiteral("pelrow_20200116_090000_42_4711.xlog") };
    QTest::newRow("no log file") << QStringLiteral("pelrow_4711.mmap2") << QStringList();
    QTest::newRow("one part") << QStringLiteral("pelrow.mmap2")
                              << QStringList { QStringLiteral(
                                     "pelrow_20200115_101112_123456_4711.xlog") };
    // A name whose id part is no number could match other processes' files as a pattern.
    QTest::newRow("wildcard id") << QStringLiteral("pelrow_*.mmap2")
                                 << QStringList { QStringLiteral(
                                        "pelrow_20200115_101112_123456_4711.xlog") };
}

void TestLogRecovery::bufferWithoutItsLogFile()
{
    QFETCH(QString, buffer);
    QFETCH(QStringList, logs);
    QVERIFY(writeFile(m_log + '/' + buffer, bufferWithLines({ "lost line\n" })));
    for (const QString &log : logs)
        QVERIFY(writeFile(m_log + '/' + log, "earlier blocks"));

    const QString report = recoverMmapBuffers(true, m_log, QStringLiteral("pelrow"),
                                              QString::fromLatin1(kTestLogPublicKey));
    QCOMPARE(report, QString());
    QVERIFY(!QFile::exists(m_log + '/' + buffer));
    for (const QString &log : logs) {
        QCOMPARE(readFile(m_log + '/' + log), QByteArray("earlier blocks"));
        QVERIFY(QFile::remove(m_log + '/' + log));
    }
    QCOMPARE(QDir(m_log).entryList(QDir::Files), QStringList());
}

void TestLogRecovery::logFileIsALink()
{
    // The dead process's log name leads out of the log folder: nothing is written there.
    QTemporaryDir elsewhere;
    const QString victim = elsewhere.path() + QStringLiteral("/victim");
    QVERIFY(writeFile(victim, "someone else's file"));
    const QString log = m_log + QStringLiteral("/pelrow_20261226_160343_716623_99999999.xlog");
    QVERIFY(QFile::link(victim, log));
    QVERIFY(writeFile(m_log + QStringLiteral("/pelrow_99999999.mmap2"),
                      bufferFileWithLines(numberedLines("linked", 50))));

    recoverMmapBuffers(true, m_log, QStringLiteral("pelrow"),
                       QString::fromLatin1(kTestLogPublicKey));
    QCOMPARE(readFile(victim), QByteArray("someone else's file"));
    QVERIFY(QFileInfo(log).isSymLink());
    removeAll(m_log);
}

void TestLogRecovery::ownBufferNameIsALink()
{
    // A link where the writer's buffer file belongs: not followed, and the writer still gets a
    // buffer file of its own.
    QTemporaryDir elsewhere;
    const QString victim = elsewhere.path() + QStringLiteral("/victim");
    QVERIFY(writeFile(victim, bufferFileWithLines(numberedLines("elsewhere", 10))));
    const QByteArray before = readFile(victim);
    const QString link = elsewhere.path() + QStringLiteral("/link");
    QVERIFY(QFile::link(victim, link));
    const QString pid = runStart(m_log, link);
    QVERIFY(!pid.isEmpty());

    QCOMPARE(readFile(victim), before);
    QCOMPARE(QDir(m_log).entryList({ QStringLiteral("*.mmap2") }), QStringList());
    const QStringList logs = QDir(m_log).entryList({ QStringLiteral("pelrow_*_%1.xlog").arg(pid) });
    QCOMPARE(logs.size(), 1);
    const DecodedLog log
        = LogDecoder(kTestLogPrivateKey).decode(readFile(m_log + '/' + logs.first()));
    QVERIFY(log.clean());
    QVERIFY(log.lines().contains("log appender mode:0, use mmap:1"));
    QCOMPARE(checkNumberedLines(log, "elsewhere", 0), QString());
    removeAll(m_log);
}

void TestLogRecovery::runningInstanceIsLeftAlone_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<bool>("reported");
    // program: the running instance's executable name; reported: the start's name check
    // knows it (else only the writer's lock on its buffer keeps the start away)
    QTest::newRow("client's name") << QStringLiteral("pelrow") << true;
    QTest::newRow("another name") << QStringLiteral("classroom") << false;
}

void TestLogRecovery::runningInstanceIsLeftAlone()
{
    QFETCH(QString, program);
    QFETCH(bool, reported);
    QTemporaryDir install;
    const QString executable = install.path() + '/' + program;
    QVERIFY(QFile::copy(m_child, executable));
    QProcess running;
    running.start(executable,
                  { QStringLiteral("hold"), m_log, QStringLiteral("200"), QStringLiteral("200") });
    QByteArray output;
    QTRY_VERIFY2((output += running.readAll()).contains("ready"),
                 (output + running.readAllStandardError()).constData());
    const QString pid = QString::number(running.processId());
    const QString buffer = QStringLiteral("%1/pelrow_%2.mmap2").arg(m_log, pid);
    const QByteArray before = readFile(buffer);
    QVERIFY(!before.isEmpty());
    const QStringList logs = QDir(m_log).entryList({ QStringLiteral("pelrow_*_%1.xlog").arg(pid) });
    QCOMPARE(logs.size(), 1);

    const QString report = recoverMmapBuffers(true, m_log, QStringLiteral("pelrow"),
                                              QString::fromLatin1(kTestLogPublicKey));
    QCOMPARE(report, reported ? QStringLiteral("exist process:pelrow.exe ") + pid : QString());
    QCOMPARE(readFile(buffer), before);

    // It goes on logging and closes: its log is readable to the end.
    running.closeWriteChannel();
    QVERIFY(running.waitForFinished(10000));
    QCOMPARE(running.exitCode(), 0);
    QVERIFY(!QFile::exists(buffer));
    const DecodedLog log
        = LogDecoder(kTestLogPrivateKey).decode(readFile(m_log + '/' + logs.first()));
    QVERIFY(log.clean());
    QCOMPARE(checkNumberedLines(log, "held line", 200), QString());
    QCOMPARE(checkNumberedLines(log, "after line", 200), QString());
    QVERIFY(log.lines().last().startsWith("$$$$$$$$$$"));
    removeAll(m_log);
}

void TestLogRecovery::oversizedLeftOverOnASmallDisk_data()
{
    leftOverOwnerRows();
}

void TestLogRecovery::oversizedLeftOverOnASmallDisk()
{
    QFETCH(bool, ownId);
    const SmallDisk disk;
    if (!disk.mounted())
        QSKIP(qPrintable(disk.why()));
    const QString folder = disk.folder();

    // A real buffer at the start of a sparse 2 GiB file.
    const QString leftOver = ownId ? disk.path() + QStringLiteral("/leftover")
                                   : folder + QStringLiteral("/pelrow_99999999.mmap2");
    const QString deadLog = folder + QStringLiteral("/pelrow_20261226_160343_716623_99999999.xlog");
    QVERIFY(writeFile(leftOver, bufferFileWithLines(numberedLines("leftover", 300))));
    QFile sparse(leftOver);
    QVERIFY(sparse.resize(qint64(2) << 30));
    if (!ownId)
        QVERIFY(writeFile(deadLog, QByteArray()));

    QStringList starters;
    for (int start = 0; start < 2; ++start) {
        starters << runStart(folder, ownId && start == 0 ? leftOver : QString());
        QVERIFY(!starters.last().isEmpty());
        QVERIFY2(disk.used() < 4 * 1024 * 1024, qPrintable(QString::number(disk.used())));
    }
    QVERIFY(!QFile::exists(leftOver));
    QCOMPARE(QDir(folder).entryList({ QStringLiteral("*.mmap2") }), QStringList());

    // The leftover's lines once, in the dead process's log or in the first start's own.
    const QString logPath = ownId ? folder + '/'
            + QDir(folder)
                  .entryList({ QStringLiteral("pelrow_*_%1.xlog").arg(starters.first()) })
                  .value(0)
                                  : deadLog;
    const DecodedLog log = LogDecoder(kTestLogPrivateKey).decode(readFile(logPath));
    QVERIFY(log.clean());
    QCOMPARE(checkNumberedLines(log, "leftover", 300), QString());
}

void TestLogRecovery::sparseLeftOverOnAFullDisk_data()
{
    leftOverOwnerRows();
}

void TestLogRecovery::sparseLeftOverOnAFullDisk()
{
    QFETCH(bool, ownId);
    const SmallDisk disk;
    if (!disk.mounted())
        QSKIP(qPrintable(disk.why()));
    const QString folder = disk.folder();
    // A buffer file of the right size that is all hole, on a disk with no room left.
    const QString leftOver = ownId ? disk.path() + QStringLiteral("/leftover")
                                   : folder + QStringLiteral("/pelrow_99999999.mmap2");
    QFile sparse(leftOver);
    QVERIFY(sparse.open(QIODevice::WriteOnly) && sparse.resize(153600 * 2 + 32));
    sparse.close();
    if (!ownId)
        QVERIFY(writeFile(folder + QStringLiteral("/pelrow_20261226_160343_716623_99999999.xlog"),
                          QByteArray()));
    QVERIFY(fillDisk(disk.path() + QStringLiteral("/fill")));

    for (int start = 0; start < 2; ++start)
        QVERIFY(!runStart(folder, ownId && start == 0 ? leftOver : QString()).isEmpty());
    QCOMPARE(QDir(folder).entryList({ QStringLiteral("*.mmap2") }), QStringList());
}

void TestLogRecovery::recoveryOnAFullDiskWaitsForRoom_data()
{
    leftOverOwnerRows();
}

void TestLogRecovery::recoveryOnAFullDiskWaitsForRoom()
{
    QFETCH(bool, ownId);
    const SmallDisk disk;
    if (!disk.mounted())
        QSKIP(qPrintable(disk.why()));
    const QString folder = disk.folder();
    const QByteArray earlier = ownId ? QByteArray() : readFile(landedFile("crashed.xlog"));
    QString logPath = folder + QStringLiteral("/pelrow_20261226_160343_716623_99999999.xlog");
    QString bufferPath = folder + QStringLiteral("/pelrow_99999999.mmap2");
    const QString leftOver = ownId ? disk.path() + QStringLiteral("/leftover") : bufferPath;
    if (!ownId)
        QVERIFY(writeFile(logPath, earlier));
    QVERIFY(writeFile(leftOver, bufferFileWithLines(numberedLines("waiting", 2000))));
    const QString fill = disk.path() + QStringLiteral("/fill");
    QVERIFY(fillDisk(fill));

    // No room for the blocks: they stay in the buffer file, and the log is as it was.
    const QString key = QString::fromLatin1(kTestLogPublicKey);
    if (ownId) {
        const QString pid = runStart(folder, leftOver);
        QVERIFY(!pid.isEmpty());
        bufferPath = QStringLiteral("%1/pelrow_%2.mmap2").arg(folder, pid);
        logPath = folder + '/'
            + QDir(folder).entryList({ QStringLiteral("pelrow_*_%1.xlog").arg(pid) }).value(0);
    } else {
        recoverMmapBuffers(true, folder, QStringLiteral("pelrow"), key);
    }
    QVERIFY(QFile::exists(bufferPath));
    QVERIFY(LogDecoder(kTestLogPrivateKey).decode(readFile(logPath)).clean());

    // Room again: the next start writes them once.
    QVERIFY(QFile::remove(fill));
    recoverMmapBuffers(true, folder, QStringLiteral("pelrow"), key);
    QVERIFY(!QFile::exists(bufferPath));
    const QByteArray recovered = readFile(logPath);
    QVERIFY(recovered.startsWith(earlier));
    const DecodedLog log = LogDecoder(kTestLogPrivateKey).decode(recovered);
    QVERIFY(log.clean());
    QCOMPARE(checkNumberedLines(log, "waiting", 2000), QString());
    QCOMPARE(int(log.lines().count("~~~~~ begin of mmap ~~~~~")), 1);
}

void TestLogRecovery::killedRightAfterOpening()
{
    // Killed before its writer thread wrote anything: most rounds it never did.
    for (int round = 0; round < 5; ++round) {
        QProcess killed;
        killed.start(m_child, { QStringLiteral("opendie"), m_log, QStringLiteral("50") });
        QVERIFY(killed.waitForFinished(20000));
        QCOMPARE(killed.exitStatus(), QProcess::CrashExit);
        recoverMmapBuffers(true, m_log, QStringLiteral("pelrow"),
                           QString::fromLatin1(kTestLogPublicKey));
        const QStringList logs = QDir(m_log).entryList({ QStringLiteral("pelrow_*.xlog") });
        QVERIFY2(logs.size() == 1, qPrintable(QString::number(round)));
        const DecodedLog log
            = LogDecoder(kTestLogPrivateKey).decode(readFile(m_log + '/' + logs.first()));
        QVERIFY(log.clean());
        const QList<QByteArray> lines = log.lines();
        QVERIFY(std::any_of(lines.begin(), lines.end(),
                            [](const QByteArray &line) { return line.startsWith("^^^^^^^^^^"); }));
        QCOMPARE(checkNumberedLines(log, "opened", 50), QString());
        removeAll(m_log);
    }
}

void TestLogRecovery::killedWhileRotating()
{
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty())
        QSKIP("needs strace to stop the writer right after its rename");
    // The writer's rename returns 5 s late; it is killed meanwhile, its file just rotated.
    const QString renames = QStringLiteral("rename,renameat,renameat2");
    QProcess traced;
    traced.start(strace,
                 { QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-e"),
                   QStringLiteral("trace=") + renames, QStringLiteral("-e"),
                   QStringLiteral("inject=%1:delay_exit=5000000").arg(renames), m_child,
                   QStringLiteral("rotate"), m_log, QStringLiteral("300") });
    QByteArray output;
    QByteArray trace;
    QTRY_VERIFY_WITH_TIMEOUT((output += traced.readAllStandardOutput()).contains("logged")
                                 && (trace += traced.readAllStandardError()).contains("rename"),
                             20000);
    const qint64 pid = output.mid(output.indexOf("logged ") + 7).trimmed().toLongLong();
    QVERIFY(pid > 0);
    ::kill(pid_t(pid), SIGKILL);
    QVERIFY(traced.waitForFinished(20000));

    recoverMmapBuffers(true, m_log, QStringLiteral("pelrow"),
                       QString::fromLatin1(kTestLogPublicKey));
    QCOMPARE(QDir(m_log).entryList({ QStringLiteral("*.mmap2") }), QStringList());
    // The rotated piece, then the current file.
    QStringList pieces = QDir(m_log).entryList({ QStringLiteral("pelrow_*_%1*.xlog").arg(pid) });
    std::sort(pieces.begin(), pieces.end(), [](const QString &a, const QString &b) {
        return a.contains(QLatin1Char('[')) > b.contains(QLatin1Char('['));
    });
    QByteArray all;
    for (const QString &piece : pieces)
        all += readFile(m_log + '/' + piece);
    const DecodedLog log = LogDecoder(kTestLogPrivateKey).decode(all);
    QVERIFY(log.clean());
    QCOMPARE(checkNumberedLines(log, "rotated", 300), QString());
    QCOMPARE(pieces.size(), 2);
    removeAll(m_log);
}

void TestLogRecovery::killedWritingOwnLeftOver_data()
{
    QTest::addColumn<int>("write");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<bool>("oneRegion");

    // A start finds a buffer file of an earlier process with its own id and is killed while it
    // writes it out: at its <write>th file write (1 the begin mark, 2 the block, 3 the end
    // mark, 4 its start lines), <bytes> of it in the file (-1: all); oneRegion: the leftover
    // is an earlier build's single region
    // clang-format off
    //                                     write  bytes  oneRegion
    QTest::newRow("before the begin mark") << 1  << 0   << false;
    QTest::newRow("in the begin mark")     << 1  << 40  << false;
    QTest::newRow("in the block")          << 2  << 900 << false;
    QTest::newRow("block written")         << 2  << -1  << false;
    QTest::newRow("end mark written")      << 3  << -1  << false;
    QTest::newRow("in the start lines")    << 4  << 100 << false;
    QTest::newRow("one region, in block")  << 2  << 900 << true;
    // clang-format on
}

void TestLogRecovery::killedWritingOwnLeftOver()
{
    QFETCH(int, write);
    QFETCH(int, bytes);
    QFETCH(bool, oneRegion);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.path() + QStringLiteral("/log");
    QVERIFY(QDir().mkpath(folder));
    const QString leftOver = dir.path() + QStringLiteral("/leftover");
    const QList<QByteArray> lines = numberedLines("leftover", 300);
    QVERIFY(writeFile(leftOver, oneRegion ? bufferWithLines(lines) : bufferFileWithLines(lines)));

    QProcess killed;
    killed.start(m_child,
                 { QStringLiteral("startdie"), folder, leftOver, QString::number(write),
                   QString::number(bytes) });
    QVERIFY(killed.waitForFinished(20000));
    QCOMPARE(killed.exitStatus(), QProcess::CrashExit);
    const QStringList logs = QDir(folder).entryList({ QStringLiteral("pelrow_*.xlog") });
    QCOMPARE(logs.size(), 1);

    // The next start: the leftover's lines once, in the killed start's log.
    QCOMPARE(recoverMmapBuffers(true, folder, QStringLiteral("pelrow"),
                                QString::fromLatin1(kTestLogPublicKey)),
             QString());
    QCOMPARE(QDir(folder).entryList({ QStringLiteral("*.mmap2") }), QStringList());
    const DecodedLog log
        = LogDecoder(kTestLogPrivateKey).decode(readFile(folder + '/' + logs.first()));
    QVERIFY(log.clean());
    QCOMPARE(checkNumberedLines(log, "leftover", 300), QString());
}

// A dead process's buffer file: `first` in its first region, a block of the lines "kept 1"
// to "kept 50" in its second; recovered into that process's log after its earlier blocks.
// The recovered log, or empty when the recovery left the buffer file.
QByteArray recoverBesideKeptBlock(const QString &folder, const QByteArray &first)
{
    const QByteArray earlier = readFile(landedFile("crashed.xlog"));
    const QString logPath = folder + QStringLiteral("/pelrow_20261226_160343_716623_99999999.xlog");
    const QByteArray buffer
        = first + bufferWithLines(numberedLines("kept", 50)) + QByteArray(32, '\0');
    if (!writeFile(logPath, earlier)
        || !writeFile(folder + QStringLiteral("/pelrow_99999999.mmap2"), buffer))
        return QByteArray();
    recoverMmapBuffers(true, folder, QStringLiteral("pelrow"),
                       QString::fromLatin1(kTestLogPublicKey));
    if (QFile::exists(folder + QStringLiteral("/pelrow_99999999.mmap2")))
        return QByteArray();
    const QByteArray log = readFile(logPath);
    return log.startsWith(earlier) ? log : QByteArray();
}

void TestLogRecovery::damagedBlockHeader_data()
{
    QTest::addColumn<int>("at");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("fault");

    // at, bytes: header bytes put over a real block of the lines "damaged 1" to "damaged 50"
    // (-1: none); fault: the note that stands for the block, empty when it is taken
    // clang-format off
    //                                           at    bytes                  fault
    QTest::newRow("whole header")            << -1  << QByteArray()        << QByteArray();
    QTest::newRow("begin hour 24")           << 3   << QByteArray("\x18")  << QByteArray("hour");
    QTest::newRow("begin hour 200")          << 3   << QByteArray("\xc8")  << QByteArray("hour");
    QTest::newRow("end magic out of region") << 5   << QByteArray("\xb7\x57\x02\x00", 4)
                                                                           << QByteArray("length");
    QTest::newRow("length far beyond")       << 5   << QByteArray("\xff\xff\xff\x7f")
                                                                           << QByteArray("length");
    QTest::newRow("line block, sequence 0")  << 1   << QByteArray("\0\0", 2)
                                                                           << QByteArray("sequence");
    QTest::newRow("magic 5")                 << 0   << QByteArray("\x05")  << QByteArray("magic");
    // clang-format on
}

void TestLogRecovery::damagedBlockHeader()
{
    QFETCH(int, at);
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, fault);
    QByteArray first = bufferWithLines(numberedLines("damaged", 50));
    if (at >= 0)
        first.replace(at, bytes.size(), bytes);

    const QByteArray recovered = recoverBesideKeptBlock(m_log, first);
    QVERIFY(!recovered.isEmpty());
    const DecodedLog log = LogDecoder(kTestLogPrivateKey).decode(recovered);
    QVERIFY(log.clean());
    QCOMPARE(checkNumberedLines(log, "kept", 50), QString());
    QCOMPARE(checkNumberedLines(log, "damaged", fault.isEmpty() ? 50 : 0), QString());
    const QByteArray note = "~~~~~ mmap block dropped, damaged header: " + fault + " ~~~~~";
    QCOMPARE(log.lines().contains(note), !fault.isEmpty());
    removeAll(m_log);
}

void TestLogRecovery::randomBlockWithValidMagic()
{
    const quint32 seed = QRandomGenerator::global()->generate();
    qInfo("random block seed: %u", seed);
    QRandomGenerator random(seed);
    for (int round = 0; round < 64; ++round) {
        QByteArray first(153600, '\0');
        random.fillRange(reinterpret_cast<quint32 *>(first.data()), first.size() / 4);
        first[0] = char(random.bounded(6, 10));
        const QByteArray recovered = recoverBesideKeptBlock(m_log, first);
        QVERIFY2(!recovered.isEmpty(), qPrintable(QString::number(round)));
        const DecodedLog log = LogDecoder(kTestLogPrivateKey).decode(recovered);
        QVERIFY2(log.damage.isEmpty(),
                 qPrintable(QStringLiteral("seed %1, round %2: damage at %3")
                                .arg(seed)
                                .arg(round)
                                .arg(log.damage.value(0).offset)));
        QCOMPARE(checkNumberedLines(log, "kept", 50), QString());
        removeAll(m_log);
    }
}

void TestLogRecovery::recoveryJournalAgainstTheLog_data()
{
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<bool>("beginMark");
    QTest::addColumn<int>("begins");

    // A dead process's buffer file whose write record says a recovery began at `offset` of
    // its log (-1: the log's end before the recovery) and is not done; beginMark: the log
    // ends with a begin mark as that recovery wrote it; begins: begin marks afterwards (a
    // journal that does not fit the log cuts nothing, and the blocks go after what is there)
    // clang-format off
    //                                           offset                 beginMark  begins
    QTest::newRow("killed after the begin mark") << qint64(-1)           << true  << 1;
    QTest::newRow("at the log's start")          << qint64(0)            << false << 1;
    QTest::newRow("inside an earlier block")     << qint64(200)          << false << 1;
    QTest::newRow("before the begin mark")       << qint64(100)          << true  << 2;
    QTest::newRow("past the log's end")          << (qint64(1) << 40)    << false << 1;
    // clang-format on
}

void TestLogRecovery::recoveryJournalAgainstTheLog()
{
    QFETCH(qint64, offset);
    QFETCH(bool, beginMark);
    QFETCH(int, begins);
    const QByteArray earlier = readFile(landedFile("crashed.xlog"));
    QVERIFY(earlier.size() > 300);
    QByteArray log = earlier;
    if (beginMark) {
        std::vector<uint8_t> memory(153600);
        const LogBlockBuffer buffer(memory.data(), memory.size(), true, kTestLogPublicKey);
        std::string block;
        buffer.makePlainBlock("~~~~~ begin of mmap ~~~~~\n", 26, block);
        log += QByteArray(block.data(), int(block.size()));
    }
    struct
    {
        quint32 magic = 0, region = 0;
        quint64 fileOffset = ~quint64(0);
        quint32 length = 0, recovery = 0x52430000 | 0x6; // both regions' blocks
        quint64 recoveryOffset = 0;
    } record;
    record.recoveryOffset = quint64(offset < 0 ? earlier.size() : offset);
    const QByteArray buffer = bufferWithLines(numberedLines("journal", 50))
        + bufferWithLines(numberedLines("kept", 50))
        + QByteArray(reinterpret_cast<const char *>(&record), int(sizeof record));
    const QString logPath = m_log + QStringLiteral("/pelrow_20261226_160343_716623_99999999.xlog");
    QVERIFY(writeFile(logPath, log));
    QVERIFY(writeFile(m_log + QStringLiteral("/pelrow_99999999.mmap2"), buffer));

    recoverMmapBuffers(true, m_log, QStringLiteral("pelrow"),
                       QString::fromLatin1(kTestLogPublicKey));
    QCOMPARE(QDir(m_log).entryList({ QStringLiteral("*.mmap2") }), QStringList());
    const QByteArray recovered = readFile(logPath);
    QVERIFY(recovered.startsWith(earlier));
    const DecodedLog decoded = LogDecoder(kTestLogPrivateKey).decode(recovered);
    QVERIFY(decoded.clean());
    QCOMPARE(checkNumberedLines(decoded, "journal", 50), QString());
    QCOMPARE(checkNumberedLines(decoded, "kept", 50), QString());
    QCOMPARE(int(decoded.lines().count("~~~~~ begin of mmap ~~~~~")), begins);
    removeAll(m_log);
}

void TestLogRecovery::killedDuringBlockWrite_data()
{
    QTest::addColumn<int>("bytes");
    QTest::addColumn<int>("during");

    // bytes: how much of the block was in the file when the process died (-1: all of it);
    // during: lines logged while the block was being written
    // clang-format off
    //                                          bytes    during
    QTest::newRow("before the write")        << 0     << 20;
    QTest::newRow("cut in the header")       << 40    << 20;
    QTest::newRow("cut in the data")         << 500   << 20;
    QTest::newRow("written, not returned")   << -1    << 20;
    QTest::newRow("written, nothing logged") << -1    << 0;
    // clang-format on
}

void TestLogRecovery::killedDuringBlockWrite()
{
    QFETCH(int, bytes);
    QFETCH(int, during);
    constexpr int kBefore = 300;
    QProcess dying;
    dying.start(m_child,
                { QStringLiteral("die"), m_log, QString::number(kBefore), QString::number(bytes),
                  QString::number(during) });
    QVERIFY(dying.waitForFinished(20000));
    QCOMPARE(dying.exitStatus(), QProcess::CrashExit);
    QVERIFY(dying.readAll().contains("during logged"));

    const QStringList logs = QDir(m_log).entryList({ QStringLiteral("pelrow_*.xlog") });
    QCOMPARE(logs.size(), 1);
    QCOMPARE(recoverMmapBuffers(true, m_log, QStringLiteral("pelrow"),
                                QString::fromLatin1(kTestLogPublicKey)),
             QString());
    QCOMPARE(QDir(m_log).entryList({ QStringLiteral("*.mmap2") }), QStringList());

    const DecodedLog log
        = LogDecoder(kTestLogPrivateKey).decode(readFile(m_log + '/' + logs.first()));
    QVERIFY(log.clean());
    QCOMPARE(checkNumberedLines(log, "before", kBefore), QString());
    QCOMPARE(checkNumberedLines(log, "during", during), QString());
    removeAll(m_log);
}

void TestLogRecovery::twoStartsRecoverOnce()
{
    QProcess crashed;
    crashed.start(m_child, { QStringLiteral("hold"), m_log, QStringLiteral("300") });
    QByteArray output;
    QTRY_VERIFY((output += crashed.readAll()).contains("ready"));
    ::kill(pid_t(crashed.processId()), SIGKILL);
    QVERIFY(crashed.waitForFinished(10000));
    const QStringList logs = QDir(m_log).entryList({ QStringLiteral("pelrow_*.xlog") });
    QCOMPARE(logs.size(), 1);

    // The slow start holds the buffer while its writes take 700 ms each; the other start
    // begins meanwhile and must leave the buffer to it.
    QProcess slow;
    slow.start(m_child, { QStringLiteral("recover"), m_log, QStringLiteral("700") });
    QByteArray slowOutput;
    QTRY_VERIFY_WITH_TIMEOUT((slowOutput += slow.readAll()).contains("writing"), 10000);
    QProcess fast;
    fast.start(m_child, { QStringLiteral("recover"), m_log, QStringLiteral("0") });
    QVERIFY(fast.waitForFinished(10000));
    QVERIFY(fast.readAll().contains("recovered"));
    QCOMPARE(slow.state(), QProcess::Running);
    QVERIFY(slow.waitForFinished(20000));
    QVERIFY((slowOutput + slow.readAll()).contains("recovered"));

    QCOMPARE(QDir(m_log).entryList({ QStringLiteral("*.mmap2") }), QStringList());
    const DecodedLog log
        = LogDecoder(kTestLogPrivateKey).decode(readFile(m_log + '/' + logs.first()));
    QVERIFY(log.clean());
    QCOMPARE(checkNumberedLines(log, "held line", 300), QString());
    int begins = 0;
    for (const LogBlock &block : log.blocks)
        begins += block.text == "~~~~~ begin of mmap ~~~~~\n" ? 1 : 0;
    QCOMPARE(begins, 1);
    removeAll(m_log);
}

void TestLogRecovery::landedBuildLogDecodes()
{
    const DecodedLog log
        = LogDecoder(kTestLogPrivateKey).decode(readFile(landedFile("closed.xlog")));
    QVERIFY(log.clean());
    QVERIFY(log.lines().first().startsWith("^^^^^^^^^^"));
    QVERIFY(log.lines().last().startsWith("$$$$$$$$$$"));
}

void TestLogRecovery::landedBuildBufferRecovers_data()
{
    QTest::addColumn<int>("written");
    // written: bytes of the buffer's block already at the end of the log when the process
    // died (that build kept a block in the buffer until its write had returned); -1: all
    // clang-format off
    //                                      written
    QTest::newRow("not written")         << 0;
    QTest::newRow("cut after 200 bytes") << 200;
    QTest::newRow("written whole")       << -1;
    // clang-format on
}

void TestLogRecovery::landedBuildBufferRecovers()
{
    QFETCH(int, written);
    QByteArray buffer = readFile(landedFile("crashed.mmap2.head"));
    QVERIFY(!buffer.isEmpty());
    buffer.append(QByteArray(153600 - buffer.size(), '\0'));
    const QByteArray earlier = readFile(landedFile("crashed.xlog"));
    // As that build's writer took the block out before writing it: end hour and end magic.
    const uchar *header = reinterpret_cast<const uchar *>(buffer.constData());
    const int length = 73 + int(header[5] | header[6] << 8 | header[7] << 16) + 1;
    QByteArray log = earlier;
    if (written != 0) {
        buffer[length - 1] = 0;
        log += buffer.left(written < 0 ? length : written);
    }
    // An id that no process has (above the kernel's largest).
    const QString logPath = m_log + QStringLiteral("/pelrow_20261226_160343_716623_99999999.xlog");
    QVERIFY(writeFile(logPath, log));
    QVERIFY(writeFile(m_log + QStringLiteral("/pelrow_99999999.mmap2"), buffer));

    QCOMPARE(recoverMmapBuffers(true, m_log, QStringLiteral("pelrow"),
                                QString::fromLatin1(kTestLogPublicKey)),
             QString());
    QCOMPARE(QDir(m_log).entryList({ QStringLiteral("*.mmap2") }), QStringList());
    const QByteArray recovered = readFile(logPath);
    QVERIFY(recovered.startsWith(earlier));
    if (written < 0)
        QCOMPARE(recovered, log);
    const DecodedLog decoded = LogDecoder(kTestLogPrivateKey).decode(recovered);
    QVERIFY(decoded.clean());
    QCOMPARE(checkNumberedLines(decoded, "held line", 300), QString());
    removeAll(m_log);
}

void TestLogRecovery::killedProcessIsRecoveredAtStart()
{
    setLogKeySetting(QString::fromLatin1(kTestLogPublicKey), true);
    QProcess crashed;
    crashed.start(m_child, { QStringLiteral("hold"), m_log, QStringLiteral("300") });
    QVERIFY(crashed.waitForStarted());
    QByteArray output;
    QTRY_VERIFY((output += crashed.readAll()).contains("ready"));
    const qint64 pid = crashed.processId();
    const QString buffer = QStringLiteral("%1/pelrow_%2.mmap2").arg(m_log).arg(pid);
    QByteArray unwritten = readFile(buffer);
    ::kill(pid_t(pid), SIGKILL);
    QVERIFY(crashed.waitForFinished(10000));

    const LogDecoder decoder(kTestLogPrivateKey);
    // The buffer file has two regions of 153600 bytes; after the start lines went to the file,
    // the lines are in the second.
    LogBlock pending;
    QVERIFY(decoder.blockAt(unwritten, 0, &pending)
            || decoder.blockAt(unwritten, 153600, &pending));
    QCOMPARE(pending.lines().size(), 300);
    const QStringList logs = QDir(m_log).entryList({ QStringLiteral("pelrow_*_%1.xlog").arg(pid) });
    QCOMPARE(logs.size(), 1);
    const QString crashedLog = m_log + '/' + logs.first();
    const QByteArray written = readFile(crashedLog);

    initLog(QStringLiteral("pelrow"), QStringLiteral("1.0.1.5"));

    // The crashed process's file: what it had written, then exactly its unwritten block
    // between the two marks.
    QVERIFY(!QFile::exists(buffer));
    const QByteArray recovered = readFile(crashedLog);
    QVERIFY(recovered.startsWith(written));
    const DecodedLog tail = decoder.decode(recovered.mid(written.size()));
    QVERIFY(tail.clean());
    QCOMPARE(tail.blocks.size(), 3);
    QCOMPARE(tail.blocks.at(0).text, QByteArray("~~~~~ begin of mmap ~~~~~\n"));
    QCOMPARE(tail.blocks.at(1).data, pending.data);
    QCOMPARE(tail.blocks.at(1).sequence, pending.sequence);
    QCOMPARE(tail.blocks.at(1).lines(), pending.lines());
    QVERIFY(tail.blocks.at(2).text.startsWith(
        "~~~~~ end of mmap ~~~~~[" + QByteArray::number(QCoreApplication::applicationPid()) + ","));

    // This process's own file: start lines, the empty report and the version line, first
    // with the key of the setting.
    closeLogWriter();
    const QStringList own = QDir(m_log).entryList(
        { QStringLiteral("pelrow_*_%1.xlog").arg(QCoreApplication::applicationPid()) });
    QCOMPARE(own.size(), 1);
    const DecodedLog log = decoder.decode(readFile(m_log + '/' + own.first()));
    QVERIFY(log.clean());
    const QList<QByteArray> lines = log.lines();
    QVERIFY(lines.first().startsWith("^^^^^^^^^^"));
    const int report = 9; // after the nine start lines
    QVERIFY2(lines.at(report).startsWith("[I]["), lines.at(report).constData());
    QVERIFY(lines.at(report).endsWith("][main, initLog, 57]["));
    QVERIFY2(lines.at(report + 1)
                 .endsWith("][main, initLog, 58][Version:  \"1.0.1.5\"  OS:  \""
                           + QSysInfo::prettyProductName().toLocal8Bit() + "\""),
             lines.at(report + 1).constData());
    QVERIFY(lines.last().startsWith("$$$$$$$$$$"));
}

VUN_TEST_GUILESS_MAIN(TestLogRecovery)
#include "tst_logrecovery.moc"
