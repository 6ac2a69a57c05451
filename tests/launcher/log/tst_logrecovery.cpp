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
#include "testlogkey.h"

#include <QtTest>
#include <csignal>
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
    void runningInstanceIsLeftAlone();
    void killedProcessIsRecoveredAtStart();

private:
    QString m_log;
    QString m_child;
};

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

void TestLogRecovery::runningInstanceIsLeftAlone()
{
    // The second process must run under the client's executable name.
    QTemporaryDir install;
    const QString pelrow = install.path() + QStringLiteral("/pelrow");
    QVERIFY(QFile::copy(m_child, pelrow));
    QProcess running;
    running.start(pelrow, { QStringLiteral("hold"), m_log, QStringLiteral("20") });
    QByteArray output;
    QTRY_VERIFY2((output += running.readAll()).contains("ready"),
                 (output + running.readAllStandardError()).constData());
    const QString buffer = QStringLiteral("%1/pelrow_%2.mmap2").arg(m_log).arg(running.processId());
    const QByteArray before = readFile(buffer);
    QVERIFY(!before.isEmpty());

    const QString report = recoverMmapBuffers(true, m_log, QStringLiteral("pelrow"),
                                              QString::fromLatin1(kTestLogPublicKey));
    QCOMPARE(report, QStringLiteral("exist process:pelrow.exe %1").arg(running.processId()));
    QCOMPARE(readFile(buffer), before);

    running.closeWriteChannel();
    QVERIFY(running.waitForFinished(10000));
    QCOMPARE(running.exitCode(), 0);
    QVERIFY(!QFile::exists(buffer));
    for (const QString &name : QDir(m_log).entryList(QDir::Files))
        QVERIFY(QFile::remove(m_log + '/' + name));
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
    LogBlock pending;
    QVERIFY(decoder.blockAt(unwritten, 0, &pending));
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

QTEST_GUILESS_MAIN(TestLogRecovery)
#include "tst_logrecovery.moc"
