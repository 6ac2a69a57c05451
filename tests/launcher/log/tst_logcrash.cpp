// A process that logs from four threads, its file writes paused at random, is killed at a
// random moment; the next start's recovery must leave a log in which every block decodes, no
// line appears twice, and every line whose call had returned is present (or, the buffer
// being full, stands as an overflow note). Rounds: $LOG_CRASH_ROUNDS (default 4); the seed
// is printed, and $LOG_CRASH_SEED replays it.

#include "logdecoder.h"
#include "logrecovery.h"
#include "testenv.h"
#include "testlogkey.h"

#include <QtTest>
#include <algorithm>
#include <csignal>
#include <cstring>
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

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The fault in one recovered log, or empty when it is as it must be. `progress[t]`: the last
// line of thread t whose call had returned before the kill.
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
};

void TestLogCrash::killedWhileLogging()
{
    const int rounds = qEnvironmentVariableIsSet("LOG_CRASH_ROUNDS")
        ? qEnvironmentVariableIntValue("LOG_CRASH_ROUNDS")
        : 4;
    // LOG_CRASH_SEED replays a run: the kill moments and the child's write pauses.
    const quint32 seed = qEnvironmentVariableIsSet("LOG_CRASH_SEED")
        ? quint32(qEnvironmentVariable("LOG_CRASH_SEED").toULong())
        : QRandomGenerator::global()->generate();
    qInfo("crash test seed: %u (LOG_CRASH_SEED=%u replays it)", seed, seed);
    QRandomGenerator random(seed);
    const QString child = QCoreApplication::applicationDirPath() + QStringLiteral("/logchild");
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

VUN_TEST_GUILESS_MAIN(TestLogCrash)
#include "tst_logcrash.moc"
