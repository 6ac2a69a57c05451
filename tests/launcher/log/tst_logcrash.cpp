// A process that logs from four threads, its file writes paused at random, is killed at a
// random moment; the next start's recovery must leave a log in which every block decodes, no
// line appears twice, and every line whose call had returned is present (or, the buffer
// being full, stands as an overflow note). Then the recovery itself is killed: a process dies
// while it writes a block, starts are killed while they write its buffer back, and a last
// start must leave every line of it in the log once. Rounds of each: $LOG_CRASH_ROUNDS
// (default 4); the seed is printed, and $LOG_CRASH_SEED replays it.

#include "logdecoder.h"
#include "logrecovery.h"
#include "testenv.h"
#include "testlogkey.h"

#include <QtTest>
#include <algorithm>
#include <csignal>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

namespace {

constexpr int kThreads = 4;

struct Line
{
    int thread = -1;
    quint64 seq = 0;
};

bool parseLine(const QByteArray &line, Line *out)
{
    const int at = line.indexOf("][t=");
    if (at < 0)
        return false;
    int thread = -1;
    unsigned long long seq = 0;
    if (std::sscanf(line.constData() + at + 2, "t=%d seq=%llu", &thread, &seq) != 2)
        return false;
    out->thread = thread;
    out->seq = seq;
    return true;
}

// The body the crash child logs as line `seq` of thread `thread`.
QByteArray expectedBody(const Line &line)
{
    return QByteArray("][t=") + QByteArray::number(line.thread)
        + " seq=" + QByteArray::number(line.seq) + " payload "
        + QByteArray::number(quint64(line.seq) * 2654435761u) + " of the crash test";
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The fault in one recovered log, or empty when it is as it must be. `progress[t]`: the last
// line of thread t whose call had returned before the kill.
int crashRounds()
{
    return qEnvironmentVariableIsSet("LOG_CRASH_ROUNDS")
        ? qEnvironmentVariableIntValue("LOG_CRASH_ROUNDS")
        : 4;
}

// LOG_CRASH_SEED replays a run: the kill moments and the children's write pauses.
quint32 crashSeed()
{
    return qEnvironmentVariableIsSet("LOG_CRASH_SEED")
        ? quint32(qEnvironmentVariable("LOG_CRASH_SEED").toULong())
        : QRandomGenerator::global()->generate();
}

QString childPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/logchild");
}

QString judge(const DecodedLog &log, const QVector<quint64> &progress)
{
    for (const LogDamage &damage : log.damage)
        return QStringLiteral("%1 bytes at %2 form no block").arg(damage.length).arg(damage.offset);
    for (const LogBlock &block : log.blocks) {
        if (!block.error.isEmpty())
            return QStringLiteral("block at %1: %2").arg(block.offset).arg(block.error);
    }

    // Every line in file order; where each thread's lines and the overflow notes stand.
    const QList<QByteArray> lines = log.lines();
    std::map<std::pair<int, quint64>, int> position;
    std::vector<int> notes;
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray &text = lines.at(i);
        if (text.startsWith("[F][ sg_buffer_async.Length() >= ")) {
            notes.push_back(i);
            continue;
        }
        Line line;
        if (!parseLine(text, &line))
            continue;
        if (line.thread < 0 || line.thread >= kThreads)
            return QStringLiteral("line of an unknown thread: %1").arg(QString(text));
        // A line cut short (its end lost, its number perhaps still whole) is lost too.
        if (!text.endsWith(expectedBody(line)))
            return QStringLiteral("damaged line: %1").arg(QString(text));
        if (!position.emplace(std::make_pair(line.thread, line.seq), i).second)
            return QStringLiteral("duplicated line: %1").arg(QString(text));
        if (line.seq > progress.at(line.thread) + 1)
            return QStringLiteral("line logged after the kill: %1").arg(QString(text));
    }

    // A full buffer turns lines into notes until the writer drains it: such a line is dropped
    // by design, and its note stands where the line would, between the thread's neighbours.
    // Every other missing line whose call had returned is lost. Each note excuses one line;
    // matching the intervals by their end to the earliest free note finds a match whenever
    // one exists.
    struct Gap
    {
        int after;
        int before;
        int thread;
        quint64 seq;
    };
    std::vector<Gap> gaps;
    for (int t = 0; t < kThreads; ++t) {
        int previous = -1;
        for (quint64 seq = 1; seq <= progress.at(t); ++seq) {
            const auto found = position.find({ t, seq });
            if (found != position.end()) {
                previous = found->second;
                continue;
            }
            int next = int(lines.size());
            for (quint64 later = seq + 1; later <= progress.at(t) + 1; ++later) {
                const auto it = position.find({ t, later });
                if (it != position.end()) {
                    next = it->second;
                    break;
                }
            }
            gaps.push_back({ previous, next, t, seq });
        }
    }
    std::sort(gaps.begin(), gaps.end(),
              [](const Gap &a, const Gap &b) { return a.before < b.before; });
    std::vector<bool> used(notes.size(), false);
    for (const Gap &gap : gaps) {
        bool excused = false;
        for (size_t n = std::upper_bound(notes.begin(), notes.end(), gap.after) - notes.begin();
             n < notes.size() && notes[n] < gap.before; ++n) {
            if (!used[n]) {
                used[n] = excused = true;
                break;
            }
        }
        if (!excused)
            return QStringLiteral("thread %1 lost line %2, whose call had returned")
                .arg(gap.thread)
                .arg(gap.seq);
    }
    return QString();
}

} // namespace

class TestLogCrash : public QObject
{
    Q_OBJECT

private slots:
    void killedWhileLogging();
    void killedDuringRecovery_data();
    void killedDuringRecovery();
    void killedDuringRecoveryAtRandom();

private:
    // A process killed while its block of `before` lines is written (`bytes` of it in the
    // file, -1: all), `during` lines logged meanwhile; then `starts` starts, each begun by
    // `killedStart` (start number, process, log folder) and killed; then a start that runs
    // to its end. Empty when every line is in the log once, else the fault.
    using KilledStart = std::function<void(int, QProcess &, const QString &)>;
    static QString recoverAfterKills(int before, int bytes, int during,
                                     const KilledStart &killedStart, int starts);
};

void TestLogCrash::killedWhileLogging()
{
    const int rounds = crashRounds();
    const quint32 seed = crashSeed();
    qInfo("crash test seed: %u (LOG_CRASH_SEED=%u replays it)", seed, seed);
    QRandomGenerator random(seed);
    const QString child = childPath();
    qint64 lines = 0;
    int notes = 0;

    for (int r = 0; r < rounds; ++r) {
        const quint32 childSeed = random.generate();
        const int killAfterMs = random.bounded(5, 300);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString folder = dir.path() + QStringLiteral("/log");
        const QString progressPath = dir.path() + QStringLiteral("/progress");
        QProcess process;
        process.start(child,
                      { QStringLiteral("crash"), folder, progressPath, QString::number(kThreads),
                        QString::number(childSeed) });
        QVERIFY(process.waitForStarted());
        QVERIFY(process.waitForReadyRead(10000));
        QCOMPARE(process.readLine(), QByteArray("started\n"));
        // The kill lands anywhere in the writer's cycle: between blocks, while the buffer
        // fills, or while a block goes to the file.
        QThread::msleep(ulong(killAfterMs));
        const qint64 pid = process.processId();
        ::kill(pid_t(pid), SIGKILL);
        QVERIFY(process.waitForFinished(10000));

        const QByteArray progressBytes = readFile(progressPath);
        QCOMPARE(progressBytes.size(), int(sizeof(quint64)) * kThreads);
        QVector<quint64> progress(kThreads);
        std::memcpy(progress.data(), progressBytes.constData(), size_t(progressBytes.size()));

        const QString report = recoverMmapBuffers(true, folder, QStringLiteral("pelrow"),
                                                  QString::fromLatin1(kTestLogPublicKey));
        QVERIFY(report.isEmpty());
        QVERIFY(!QFile::exists(QStringLiteral("%1/pelrow_%2.mmap2").arg(folder).arg(pid)));
        const QStringList logs
            = QDir(folder).entryList({ QStringLiteral("pelrow_*_%1.xlog").arg(pid) }, QDir::Files);
        QCOMPARE(logs.size(), 1);

        const DecodedLog log
            = LogDecoder(kTestLogPrivateKey).decode(readFile(folder + '/' + logs.first()));
        const QString verdict = judge(log, progress);
        if (!verdict.isEmpty())
            QFAIL(qPrintable(QStringLiteral("seed %1, round %2 (killed after %3 ms): %4")
                                 .arg(seed)
                                 .arg(r)
                                 .arg(killAfterMs)
                                 .arg(verdict)));
        lines += log.lines().size();
        for (const QByteArray &text : log.lines())
            notes += text.startsWith("[F][ sg_buffer_async") ? 1 : 0;
    }
    qInfo("crash rounds: %d, lines: %lld, overflow notes: %d", rounds, lines, notes);
}

QString TestLogCrash::recoverAfterKills(int before, int bytes, int during,
                                        const KilledStart &killedStart, int starts)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/log");
    QProcess dying;
    dying.start(childPath(),
                { QStringLiteral("die"), folder, QString::number(before), QString::number(bytes),
                  QString::number(during) });
    if (!dying.waitForFinished(30000) || dying.exitStatus() != QProcess::CrashExit
        || !dying.readAll().contains("during logged"))
        return QStringLiteral("the logging process did not die as asked");
    const QStringList logs = QDir(folder).entryList({ QStringLiteral("pelrow_*.xlog") });
    if (logs.size() != 1)
        return QStringLiteral("%1 log files").arg(logs.size());

    for (int start = 0; start < starts; ++start) {
        QProcess killed;
        killedStart(start, killed, folder);
        if (killed.state() != QProcess::NotRunning && !killed.waitForFinished(30000))
            return QStringLiteral("start %1 did not end").arg(start + 1);
    }
    const QString report = recoverMmapBuffers(true, folder, QStringLiteral("pelrow"),
                                              QString::fromLatin1(kTestLogPublicKey));
    if (!report.isEmpty())
        return QStringLiteral("report: ") + report;
    if (!QDir(folder).entryList({ QStringLiteral("*.mmap2") }).isEmpty())
        return QStringLiteral("a buffer file is left");

    const DecodedLog log
        = LogDecoder(kTestLogPrivateKey).decode(readFile(folder + '/' + logs.first()));
    for (const LogDamage &damage : log.damage)
        return QStringLiteral("%1 bytes at %2 form no block").arg(damage.length).arg(damage.offset);
    for (const LogBlock &block : log.blocks) {
        if (!block.error.isEmpty())
            return QStringLiteral("block at %1: %2").arg(block.offset).arg(block.error);
    }
    QString fault = checkNumberedLines(log, "before", before);
    if (fault.isEmpty())
        fault = checkNumberedLines(log, "during", during);
    int begins = 0;
    int ends = 0;
    for (const QByteArray &line : log.lines()) {
        begins += line == "~~~~~ begin of mmap ~~~~~" ? 1 : 0;
        ends += line.startsWith("~~~~~ end of mmap ~~~~~") ? 1 : 0;
    }
    // The marks frame what a start found in the buffer, and only when it found something:
    // lines logged during the write always, a cut block re-written as well. A block that
    // reached the file whole with nothing logged after it leaves nothing to recover.
    const int marks = during > 0 ? 1 : bytes < 0 ? 0 : begins;
    if (fault.isEmpty() && (begins != marks || ends != marks || marks > 1))
        fault = QStringLiteral("%1 begin and %2 end marks").arg(begins).arg(ends);
    return fault;
}

void TestLogCrash::killedDuringRecovery_data()
{
    QTest::addColumn<int>("bytes");
    QTest::addColumn<QString>("kills");

    // bytes: how much of the dying process's block of 2000 lines was in the file (-1: all);
    // kills: the starts killed before the last one, each at "<write>:<bytes>", its <write>th
    // file write (1 the begin mark, then the blocks, then the end mark) having put <bytes> of
    // it into the file (-1: all)
    // clang-format off
    //                                                  bytes   kills
    QTest::newRow("before the begin mark")          << 1000  << "1:0";
    QTest::newRow("in the begin mark")              << 1000  << "1:40";
    QTest::newRow("before the cut block")           << 1000  << "2:0";
    QTest::newRow("in the cut block")               << 1000  << "2:700";
    QTest::newRow("cut block written")              << 1000  << "2:-1";
    QTest::newRow("in the live block")              << 1000  << "3:300";
    QTest::newRow("live block written")             << 1000  << "3:-1";
    QTest::newRow("end mark written")               << 1000  << "4:-1";
    QTest::newRow("block written, live block cut")  << -1    << "2:500";
    QTest::newRow("block written, end mark")        << -1    << "3:-1";
    QTest::newRow("block not begun, in it")         << 0     << "2:800";
    QTest::newRow("twice, then again")              << 1000  << "3:200 2:100 4:-1";
    // clang-format on
}

void TestLogCrash::killedDuringRecovery()
{
    QFETCH(int, bytes);
    QFETCH(QString, kills);
    const QStringList points = kills.split(QLatin1Char(' '));
    const auto killedStart = [&points](int start, QProcess &process, const QString &folder) {
        const QStringList point = points.at(start).split(QLatin1Char(':'));
        process.start(childPath(),
                      { QStringLiteral("recoverdie"), folder, point.at(0), point.at(1) });
    };
    const QString fault = recoverAfterKills(2000, bytes, 500, killedStart, points.size());
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

void TestLogCrash::killedDuringRecoveryAtRandom()
{
    const int rounds = crashRounds();
    const quint32 seed = crashSeed();
    qInfo("recovery crash seed: %u (LOG_CRASH_SEED=%u replays it)", seed, seed);
    QRandomGenerator random(seed);
    int kills = 0;
    int landed = 0; // kills that found the start still recovering
    for (int r = 0; r < rounds; ++r) {
        const int before = random.bounded(50, 3000);
        const int bytes = random.bounded(3) == 0 ? -1 : random.bounded(0, 3000);
        const int during = random.bounded(0, 600);
        const int starts = random.bounded(1, 3);
        const int pauseMs = random.bounded(1, 15);
        std::vector<quint32> childSeeds;
        std::vector<int> killAfterMs;
        for (int s = 0; s < starts; ++s) {
            childSeeds.push_back(random.generate());
            killAfterMs.push_back(random.bounded(0, 8 * pauseMs));
        }
        // Each start's writes pause at random; it is killed a while after its first write
        // began, wherever it is by then (or after its end).
        const auto killedStart = [&](int start, QProcess &process, const QString &folder) {
            process.start(childPath(),
                          { QStringLiteral("recover"), folder, QString::number(pauseMs),
                            QString::number(childSeeds[size_t(start)]) });
            QByteArray output;
            while ((output += process.readAll()).indexOf("writing") < 0
                   && output.indexOf("recovered") < 0 && process.waitForReadyRead(10000)) { }
            // Read while it runs: a process that has ended has id 0, the whole group.
            const qint64 pid = process.processId();
            QThread::msleep(ulong(killAfterMs[size_t(start)]));
            if (pid > 0)
                ::kill(pid_t(pid), SIGKILL);
            process.waitForFinished(30000);
            landed += process.exitStatus() == QProcess::CrashExit ? 1 : 0;
        };
        kills += starts;
        const QString fault = recoverAfterKills(before, bytes, during, killedStart, starts);
        if (!fault.isEmpty())
            QFAIL(qPrintable(
                QStringLiteral("seed %1, round %2 (%3 lines, %4 bytes written, %5 during, %6 "
                               "starts, pauses up to %7 ms): %8")
                    .arg(seed)
                    .arg(r)
                    .arg(before)
                    .arg(bytes)
                    .arg(during)
                    .arg(starts)
                    .arg(pauseMs)
                    .arg(fault)));
    }
    qInfo("recovery crash rounds: %d, starts killed: %d, of them while recovering: %d", rounds,
          kills, landed);
}

VUN_TEST_GUILESS_MAIN(TestLogCrash)
#include "tst_logcrash.moc"
