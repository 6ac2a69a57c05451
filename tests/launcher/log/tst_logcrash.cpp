// A process that logs from four threads is killed at a random moment; the next start's
// recovery must leave a log in which every block decodes, no line appears twice, and every
// line whose call had returned is present. The one exception is the writer's window: a kill
// while a block is being written to the file. Rounds: $LOG_CRASH_ROUNDS (default 4).

#include "logdecoder.h"
#include "logrecovery.h"
#include "testlogkey.h"

#include <QtTest>
#include <csignal>
#include <cstring>
#include <map>
#include <numeric>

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

struct Round
{
    QString verdict; // empty: as it must be; else the fault
    QString window; // which part of the writer's window the kill hit, if any
};

// Judges one recovered log. `progress[t]`: the last line of thread t whose call returned.
Round judge(const DecodedLog &log, const QVector<quint64> &progress)
{
    Round round;
    int begin = -1;
    for (int i = 0; i < log.blocks.size(); ++i) {
        if (log.blocks.at(i).text == "~~~~~ begin of mmap ~~~~~\n")
            begin = i;
    }
    const LogBlock *recovered
        = begin >= 0 && begin + 1 < log.blocks.size() ? &log.blocks.at(begin + 1) : nullptr;
    const qint64 sectionStart = begin >= 0 ? log.blocks.at(begin).offset : -1;

    for (const LogBlock &block : log.blocks) {
        if (!block.error.isEmpty())
            return { QStringLiteral("block at %1: %2").arg(block.offset).arg(block.error), {} };
    }
    // Bytes that form no block: only a block cut by the kill, right before the recovered
    // section (or at the end), and only as a prefix of the block recovered from the buffer.
    for (const LogDamage &damage : log.damage) {
        const qint64 end = damage.offset + damage.length;
        const bool cutLast = sectionStart >= 0 ? end == sectionStart : end == log.size;
        if (!cutLast)
            return {
                QStringLiteral("damaged bytes at %1 (%2)").arg(damage.offset).arg(damage.length), {}
            };
        round.window = QStringLiteral("cut block");
    }

    std::map<std::pair<int, quint64>, int> seen;
    quint16 previousSequence = 0;
    int duplicatedBlock = -1;
    for (int i = 0; i < log.blocks.size(); ++i) {
        const LogBlock &block = log.blocks.at(i);
        if (!block.isLineBlock())
            continue;
        // A block written completely and then recovered once more from the buffer.
        if (recovered && &block == recovered && block.sequence == previousSequence)
            duplicatedBlock = i;
        previousSequence = block.sequence;
        for (const QByteArray &text : block.lines()) {
            Line line;
            if (!parseLine(text, &line))
                continue;
            if (line.thread < 0 || line.thread >= kThreads)
                return { QStringLiteral("line of an unknown thread: %1").arg(QString(text)), {} };
            if (++seen[{ line.thread, line.seq }] > 1 && duplicatedBlock != i)
                return { QStringLiteral("duplicated line: %1").arg(QString(text)), {} };
            if (line.seq > progress.at(line.thread) + 1)
                return { QStringLiteral("line logged after the kill: %1").arg(QString(text)), {} };
        }
    }
    if (duplicatedBlock >= 0)
        round.window = QStringLiteral("duplicated block");

    // Lines whose call returned and that are missing: only those of one lost block, i.e.
    // per thread one run that ends right before the thread's first line in the recovered
    // block (or at its last returned line when nothing was recovered).
    QHash<int, quint64> firstRecovered;
    if (recovered) {
        for (const QByteArray &text : recovered->lines()) {
            Line line;
            if (parseLine(text, &line) && !firstRecovered.contains(line.thread))
                firstRecovered.insert(line.thread, line.seq);
        }
    }
    bool lost = false;
    for (int t = 0; t < kThreads; ++t) {
        const quint64 runEnd
            = firstRecovered.contains(t) ? firstRecovered.value(t) - 1 : progress.at(t);
        bool inRun = false;
        for (quint64 seq = 1; seq <= progress.at(t); ++seq) {
            if (seen.count({ t, seq }))
                continue;
            lost = true;
            if (!inRun && seq <= runEnd && !seen.count({ t, seq - 1 }) && seq > 1) {
                return { QStringLiteral("thread %1 lost line %2 apart from the last block")
                             .arg(t)
                             .arg(seq),
                         {} };
            }
            inRun = true;
            if (seq > runEnd)
                return {
                    QStringLiteral("thread %1 lost line %2 of the recovered block").arg(t).arg(seq),
                    {}
                };
        }
    }
    // A full buffer turns lines into notes until the writer drains it: those lines are
    // dropped by design, not by the kill.
    int notes = 0;
    for (const QByteArray &text : log.lines())
        notes += text.startsWith("[F][ sg_buffer_async.Length() >= ") ? 1 : 0;
    if (lost) {
        const QString what = notes ? QStringLiteral("full buffer") : QStringLiteral("lost block");
        round.window = round.window.isEmpty() ? what : round.window + QStringLiteral(", ") + what;
    }
    return round;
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
    const QString child = QCoreApplication::applicationDirPath() + QStringLiteral("/logchild");
    QMap<QString, int> windows;
    qint64 lines = 0;

    for (int r = 0; r < rounds; ++r) {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString folder = dir.path() + QStringLiteral("/log");
        const QString progressPath = dir.path() + QStringLiteral("/progress");
        QProcess process;
        process.start(child,
                      { QStringLiteral("crash"), folder, progressPath, QString::number(kThreads) });
        QVERIFY(process.waitForStarted());
        QVERIFY(process.waitForReadyRead(10000));
        QCOMPARE(process.readLine(), QByteArray("started\n"));
        // The kill lands anywhere in the writer's cycle: between blocks, while the buffer
        // fills, or while a block goes to the file.
        QThread::msleep(QRandomGenerator::global()->bounded(5, 300));
        const qint64 pid = process.processId();
        ::kill(pid_t(pid), SIGKILL);
        QVERIFY(process.waitForFinished(10000));

        const QByteArray progressBytes = readFile(progressPath);
        QCOMPARE(progressBytes.size(), int(sizeof(quint64)) * kThreads);
        QVector<quint64> progress(kThreads);
        std::memcpy(progress.data(), progressBytes.constData(), size_t(progressBytes.size()));

        // What the buffer file holds is what the recovery must append, byte for byte.
        QByteArray buffer = readFile(QStringLiteral("%1/pelrow_%2.mmap2").arg(folder).arg(pid));
        // A line being compressed when the kill came may lie past the stored length; taking
        // the block out puts the end magic there.
        if (buffer.size() > 9) {
            const uchar *p = reinterpret_cast<const uchar *>(buffer.constData());
            const qint64 end = 73 + qint64(p[5] | p[6] << 8 | p[7] << 16 | quint32(p[8]) << 24);
            if (end < buffer.size())
                buffer[int(end)] = 0;
        }
        LogBlock buffered;
        const bool hasBuffered = LogDecoder(kTestLogPrivateKey).blockAt(buffer, 0, &buffered)
            && buffered.dataLength > 0;

        const QString report = recoverMmapBuffers(true, folder, QStringLiteral("pelrow"),
                                                  QString::fromLatin1(kTestLogPublicKey));
        QVERIFY(report.isEmpty());
        QVERIFY(!QFile::exists(QStringLiteral("%1/pelrow_%2.mmap2").arg(folder).arg(pid)));
        const QStringList logs
            = QDir(folder).entryList({ QStringLiteral("pelrow_*_%1.xlog").arg(pid) }, QDir::Files);
        QCOMPARE(logs.size(), 1);

        const DecodedLog log
            = LogDecoder(kTestLogPrivateKey).decode(readFile(folder + '/' + logs.first()));
        int begin = -1;
        for (int i = 0; i < log.blocks.size(); ++i) {
            if (log.blocks.at(i).text == "~~~~~ begin of mmap ~~~~~\n")
                begin = i;
        }
        if (hasBuffered) {
            QVERIFY2(begin >= 0 && begin + 2 < log.blocks.size(), "buffered block not recovered");
            const LogBlock &recovered = log.blocks.at(begin + 1);
            QCOMPARE(recovered.data, buffered.data);
            QCOMPARE(recovered.sequence, buffered.sequence);
            QVERIFY(log.blocks.at(begin + 2).text.startsWith("~~~~~ end of mmap ~~~~~["));
        } else {
            QCOMPARE(begin, -1);
        }
        const Round round = judge(log, progress);
        if (!round.verdict.isEmpty()) {
            dir.setAutoRemove(false);
            qWarning("kept %s", qPrintable(dir.path()));
        }
        if (!round.verdict.isEmpty())
            QFAIL(qPrintable(QStringLiteral("round %1: %2").arg(r).arg(round.verdict)));
        if (!round.window.isEmpty())
            ++windows[round.window];
        lines += log.lines().size();
    }
    QString summary = QStringLiteral("crash rounds: %1, lines: %2, window hits: %3")
                          .arg(rounds)
                          .arg(lines)
                          .arg(std::accumulate(windows.begin(), windows.end(), 0));
    for (auto it = windows.cbegin(); it != windows.cend(); ++it)
        summary += QStringLiteral(", %1: %2").arg(it.key()).arg(it.value());
    qInfo("%s", qPrintable(summary));
}

QTEST_GUILESS_MAIN(TestLogCrash)
#include "tst_logcrash.moc"
