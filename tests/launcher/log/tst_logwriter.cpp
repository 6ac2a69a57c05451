// The log writer in one process: start lines, a second open, wake-ups, a full buffer,
// rotation, a short write, closing, a buffer file that cannot be mapped, the clean-up of
// old files, and the names two processes give their files. The writer is process-wide and
// names its file once, so the cases share one folder and run in order.

#include "logappender.h"
#include "logclock.h"
#include "logdecoder.h"
#include "logfiles.h"
#include "logfilewrite.h"
#include "logkit.h"
#include "logwriterstate.h"
#include "testenv.h"
#include "testlogkey.h"

#include <QtTest>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <sys/time.h>
#include <unistd.h>
#include <utime.h>

namespace {

// fixedNow takes no arguments, so the time it reports has to sit outside it; a case sets this
// before it installs fixedNow as the clock source.
LogClock::Time g_now;
LogClock::Time fixedNow()
{
    return g_now;
}

// A file that cannot be opened reads as empty, just like a file without content, so a case that
// cares about the difference has to check for the file itself.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The source location passed on is that of this helper, not of the case that calls it. The cases
// therefore recognise their lines by level and ending, such as "][an info line waits".
void logLine(int level, const char *text)
{
    LogKit::XLogger(level, "", __FILE__, Q_FUNC_INFO, __LINE__).write(text);
}

// Sets the access time and the modification time to the same whole second; false means that the
// file's times could not be set.
bool setModified(const QString &path, int64_t seconds)
{
    const utimbuf times { time_t(seconds), time_t(seconds) };
    return utime(QFile::encodeName(path).constData(), &times) == 0;
}

// Write seams: each fails the one write it is given and restores the plain write, so the
// writer's note about the failure reaches the file.
size_t shortWrite(const void *data, size_t length, FILE *file)
{
    setLogFileWriteFunction(nullptr);
    // Half of the block really goes to the stream, which leaves a torn block behind for the writer
    // to cut back.
    const size_t written = std::fwrite(data, 1, length / 2, file);
    // Set after the fwrite, which may change errno itself; the expected note carries this number.
    errno = ENOSPC;
    return written;
}

size_t failedWrite(const void *, size_t, FILE *)
{
    setLogFileWriteFunction(nullptr);
    errno = EIO;
    return 0;
}

// Atomic because the writer thread counts up while the test thread polls. The count rises before
// the sleep, so a value above zero means that a write has begun and still has most of its 500 ms
// to go.
std::atomic<int> g_slowWrites { 0 };
size_t slowWrite(const void *data, size_t length, FILE *file)
{
    ++g_slowWrites;
    QThread::msleep(500);
    return std::fwrite(data, 1, length, file);
}

} // namespace

// Qt Test runs the slots in the order of their declaration, and the cases lean on that:
// openWritesStartLines opens the writer that the cases up to closeWritesTheEndLineOnce use, and
// unmappableBufferUsesMemory needs it closed again. A slot moved across these borders meets the
// writer in the wrong state.
class TestLogWriter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void oldFilesAreDeleted();
    void twoProcessesInOneSecond();
    void openWritesStartLines();
    void secondOpenIsNoted();
    void fatalLineWakesTheWriter();
    void fullBufferTurnsLinesIntoNotes();
    void rotation();
    void shortWriteIsCutBack();
    void failingWriteIsCutBack_data();
    void failingWriteIsCutBack();
    void loggingDuringSlowBlockWrite();
    void closeWritesTheEndLineOnce();
    void unmappableBufferUsesMemory();
    void missingFolderDropsLines();

private:
    QString logFile() const;
    DecodedLog decoded() const;
    // Reads and decodes the whole file anew at each call. While the writer thread runs, two calls
    // may see different content, so checks that belong together should work on one returned list.
    QList<QByteArray> lines() const { return decoded().lines(); }

    QTemporaryDir m_dir;
    // Only the path is set up by initTestCase; the folder itself does not exist until the writer
    // is opened on it.
    QString m_folder;
};

void TestLogWriter::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_folder = m_dir.path() + QStringLiteral("/log");
    LogKit::setLogLevel(LogKit::Info);
    // The rotation case resizes the log to exactly this limit and to one byte more, so the numbers
    // there have to change together with this one.
    setLogMaxFileSize(10485760);
}

void TestLogWriter::cleanupTestCase()
{
    // A failed check leaves its case at once and skips the rest of it, so the writer may still be
    // open and the clock still replaced when this runs.
    closeLogWriter();
    LogClock::setSource(nullptr);
}

QString TestLogWriter::logFile() const
{
    // Rotated pieces stay out of this list because the process id must be followed directly by the
    // suffix: with id 4321, a name ending in "_4321.xlog" matches and one ending in
    // "_4321[1].xlog" does not. No match, or more than one, gives an empty path.
    const QStringList names = QDir(m_folder).entryList(
        { QStringLiteral("pelrow_*_%1.xlog").arg(QCoreApplication::applicationPid()) },
        QDir::Files);
    return names.size() == 1 ? m_folder + '/' + names.first() : QString();
}

DecodedLog TestLogWriter::decoded() const
{
    // The private key must belong to the public key that the cases pass to openLogWriter, or the
    // blocks cannot be read back.
    return LogDecoder(kTestLogPrivateKey).decode(readFile(logFile()));
}

void TestLogWriter::oldFilesAreDeleted()
{
    QTemporaryDir dir;
    const QString root = dir.path();
    QVERIFY(QDir(root).mkpath(QStringLiteral("sub/deeper")));
    const int64_t now = 1700000000;
    g_now = { now, 0 };
    LogClock::setSource(fixedNow);

    struct Case
    {
        QString name;
        int64_t age;
        bool kept;
    };
    // The limit is 20 days, 20 * 86400 = 1728000 seconds. A file of exactly that age stays and one
    // a second older goes. The search covers the folder and its direct subfolders, so the much
    // older file in sub/deeper stays. The fixed clock is what makes a one-second border testable.
    const QList<Case> cases = {
        { QStringLiteral("expired.xlog"), 1728001, false },
        { QStringLiteral("twenty-days.xlog"), 1728000, true },
        { QStringLiteral("fresh.xlog"), 10, true },
        { QStringLiteral("sub/expired.mmap2"), 1728001, false },
        { QStringLiteral("sub/twenty-days.xlog"), 1728000, true },
        { QStringLiteral("sub/deeper/expired.xlog"), 3000000, true },
    };
    for (const Case &c : cases) {
        QFile file(root + '/' + c.name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(setModified(file.fileName(), now - c.age));
    }
    deleteExpiredLogs(QFile::encodeName(root).toStdString());
    for (const Case &c : cases)
        QVERIFY2(QFile::exists(root + '/' + c.name) == c.kept, qPrintable(c.name));
    QVERIFY(QDir(root + QStringLiteral("/sub/deeper")).exists());
    LogClock::setSource(nullptr);
}

void TestLogWriter::twoProcessesInOneSecond()
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/log");
    const QString child = QCoreApplication::applicationDirPath() + QStringLiteral("/logchild");
    const QString second = QString::number(QDateTime::currentSecsSinceEpoch());
    QProcess first;
    QProcess other;
    // Both children get the same second as an argument instead of reading the clock, so a second
    // that turns over between the two starts cannot make the names differ by itself.
    first.start(child, { QStringLiteral("name"), folder, second });
    other.start(child, { QStringLiteral("name"), folder, second });
    QVERIFY(first.waitForFinished(10000));
    QVERIFY(other.waitForFinished(10000));
    QCOMPARE(first.exitCode(), 0);
    QCOMPARE(other.exitCode(), 0);

    const QStringList names = QDir(folder).entryList({ QStringLiteral("*.xlog") }, QDir::Files);
    QCOMPARE(names.size(), 2);
    // fromSecsSinceEpoch gives local time, so the names are expected to carry local time as well.
    // The two groups of digits behind the stamp are left open.
    const QString stamp = QDateTime::fromSecsSinceEpoch(second.toLongLong())
                              .toString(QStringLiteral("yyyyMMdd_HHmmss"));
    const QRegularExpression pattern(QStringLiteral("^pelrow_%1_(\\d+)_(\\d+)\\.xlog$").arg(stamp));
    for (const QString &name : names)
        QVERIFY2(pattern.match(name).hasMatch(), qPrintable(name));
    QVERIFY(names.at(0) != names.at(1));
}

void TestLogWriter::openWritesStartLines()
{
    openLogWriter(LogWriterAsync, true, QFile::encodeName(m_folder).constData(), "pelrow",
                  kTestLogPublicKey);
    flushLogWriter();
    // The writer works on its own thread, hence the poll. Nine lines are the three checked one by
    // one below and the six compared as a group. The test for a file name comes first, so that
    // nothing is decoded before the file exists.
    QTRY_VERIFY(!logFile().isEmpty() && lines().size() >= 9);
    QVERIFY(QFile::exists(QStringLiteral("%1/pelrow_%2.mmap2")
                              .arg(m_folder)
                              .arg(QCoreApplication::applicationPid())));

    const DecodedLog log = decoded();
    QVERIFY(log.clean());
    for (const LogBlock &block : log.blocks)
        QCOMPARE(block.magic, 7);
    const QList<QByteArray> start = log.lines();
    QVERIFY(start.at(0).startsWith("^^^^^^^^^^"));
    QVERIFY(start.at(0).contains("^^^^^^^^^^["
                                 + QByteArray::number(QCoreApplication::applicationPid())));
    QVERIFY(start.at(1).startsWith("del time out files time: "));
    QVERIFY(start.at(2).startsWith("get mmap time: "));
    QCOMPARE(start.mid(3, 6),
             (QList<QByteArray> { "MARS_URL: ", "MARS_PATH: master", "MARS_REVISION: f685e74",
                                  "MARS_BUILD_TIME: 2017-10-12 18:37:49",
                                  "MARS_BUILD_JOB: mars_xlog_sdk/mars_libs",
                                  "log appender mode:0, use mmap:1" }));
}

void TestLogWriter::secondOpenIsNoted()
{
    openLogWriter(LogWriterAsync, true, "/elsewhere", "other", kTestLogPublicKey);
    // Read without a poll: the note has to be in the file by the time the second open returns. It
    // comes as a block of its own with magic 6, where the start lines had 7, and the log stays in
    // the first folder.
    const DecodedLog log = decoded();
    QCOMPARE(log.blocks.last().magic, 6);
    QCOMPARE(log.blocks.last().text,
             QByteArray("appender has already been opened. _dir:/elsewhere _nameprefix:other"));
    QVERIFY(logFile().startsWith(m_folder));
}

void TestLogWriter::fatalLineWakesTheWriter()
{
    logLine(LogKit::Info, "an info line waits");
    logLine(LogKit::Fatal, "a fatal line goes at once");
    // No flush is asked for here, so the lines have to arrive within the five seconds of
    // QTRY_VERIFY by the fatal line's own doing. The info line, logged earlier, must come out in
    // front of it.
    QTRY_VERIFY(lines().size() >= 2 && lines().last().endsWith("][a fatal line goes at once"));
    const QList<QByteArray> all = lines();
    QVERIFY(all.at(all.size() - 2).startsWith("[I]["));
    QVERIFY(all.at(all.size() - 2).endsWith("][an info line waits"));
    QVERIFY(all.last().startsWith("[F]["));
}

void TestLogWriter::fullBufferTurnsLinesIntoNotes()
{
    // While the writer is held off the file, lines gather until four fifths of the buffer are
    // used; from then on each line becomes a note of the overflow.
    int before = 0;
    {
        // Taken before the count, so that no block can reach the file between counting and the
        // first filler line. The inner braces let go of it before the flush, which needs the
        // writer to get at the file again.
        boost::lock_guard<boost::mutex> holdWriter(logWriterState().fileMutex);
        before = lines().size();
        // A fixed seed gives the same filler in each run. The 48 random bytes become 96 hex
        // digits, so a text is 103 characters long and 2500 of them come to 257500 bytes before
        // any line header.
        QRandomGenerator random(4711);
        for (int i = 0; i < 2500; ++i) {
            QByteArray noise(48, '\0');
            random.fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
            logLine(LogKit::Info, ("filler " + noise.toHex()).constData());
        }
    }
    flushLogWriter();
    // One call gives one line in the file, either the filler itself or a note in its place, so the
    // total is 2500 wherever the overflow begins.
    QTRY_VERIFY2(lines().size() >= before + 2500,
                 QByteArray::number(lines().size() - before).constData());
    const QList<QByteArray> all = lines().mid(before);
    QVERIFY(
        all.last().startsWith("[F][ sg_buffer_async.Length() >= BUFFER_BLOCK_LENTH*4/5, len: "));
    int notes = 0;
    // Nothing drains the buffer while the mutex is held, so the change happens once: if the first
    // note is at index 1000, the 1500 entries from there on must be notes too.
    for (int i = 0; i < all.size(); ++i) {
        const bool note = all.at(i).startsWith("[F][ sg_buffer_async");
        if (note)
            ++notes;
        else
            QVERIFY2(notes == 0, "an ordinary line after the first overflow note");
    }
    QVERIFY(notes > 0);
    QCOMPARE(all.size(), 2500);
}

void TestLogWriter::rotation()
{
    const QString current = logFile();
    // Cuts off the five characters of ".xlog" and puts the counter in front of the suffix, so a
    // name ending in "_4321.xlog" gives "_4321[1].xlog" for piece.arg(1).
    const QString piece = current.left(current.size() - 5) + QStringLiteral("[%1].xlog");
    QVERIFY(!QFile::exists(piece.arg(1)));

    // Exactly at the limit: no rotation.
    QVERIFY(QFile::resize(current, 10485760));
    writeTipLine("at the limit");
    QVERIFY(!QFile::exists(piece.arg(1)));
    // A block here takes 74 bytes on top of its text, and "at the limit" has 12 characters. The
    // size is read straight after the call, so writeTipLine must have written by the time it
    // returns.
    QCOMPARE(QFileInfo(current).size(), qint64(10485760 + 74 + 12));

    // One byte over: renamed to [1] at the next block; the current name starts afresh.
    QVERIFY(QFile::resize(current, 10485761));
    writeTipLine("over the limit");
    // The size is checked before the block is written: the old file keeps its 10485761 bytes, and
    // the block of 74 + 14 = 88 bytes is the first in the new one.
    QCOMPARE(QFileInfo(piece.arg(1)).size(), qint64(10485761));
    QCOMPARE(QFileInfo(current).size(), qint64(74 + 14));

    // The counter goes on after [1] is gone, and skips a name that is taken.
    QVERIFY(QFile::remove(piece.arg(1)));
    QFile taken(piece.arg(2));
    QVERIFY(taken.open(QIODevice::WriteOnly));
    taken.close();
    QVERIFY(QFile::resize(current, 10485761));
    writeTipLine("again");
    QVERIFY(!QFile::exists(piece.arg(1)));
    // Still empty, so the rename did not replace the file that held the name; the old log went on
    // to [3].
    QCOMPARE(QFileInfo(piece.arg(2)).size(), qint64(0));
    QCOMPARE(QFileInfo(piece.arg(3)).size(), qint64(10485761));
    QCOMPARE(decoded().lines(), QList<QByteArray> { "again" });
}

void TestLogWriter::shortWriteIsCutBack()
{
    const qint64 size = QFileInfo(logFile()).size();
    rlimit saved {};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // The default action of SIGXFSZ ends the process. Ignored, it lets the write fail with EFBIG
    // instead, which is error 27 on Linux.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    // Room for 150 more bytes: too few for the block of 74 + 1000, enough for the note of 74 + 21
    // = 95. The note fits only if the torn block is cut off first. Just the soft limit is lowered,
    // so that it can be raised again afterwards.
    limited.rlim_cur = rlim_t(size + 150);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
    writeTipLine("%s", QByteArray(1000, 'w').constData());
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &saved), 0);
    std::signal(SIGXFSZ, SIG_DFL);

    const DecodedLog log = decoded();
    QVERIFY(log.clean());
    QCOMPARE(log.blocks.last().text, QByteArray("\nwrite file error:27\n"));
    QCOMPARE(QFileInfo(logFile()).size(), size + 74 + 21);
}

// The rows pair a write seam with the errno it sets, since the expected note is built from that
// number.
void TestLogWriter::failingWriteIsCutBack_data()
{
    QTest::addColumn<bool>("isShort");
    QTest::addColumn<int>("error");
    // clang-format off
    //                               short    errno
    QTest::newRow("short write")  << true  << ENOSPC;
    QTest::newRow("failed write") << false << EIO;
    // clang-format on
}

void TestLogWriter::failingWriteIsCutBack()
{
    QFETCH(bool, isShort);
    QFETCH(int, error);
    const qint64 size = QFileInfo(logFile()).size();
    setLogFileWriteFunction(isShort ? shortWrite : failedWrite);
    writeTipLine("%s", QByteArray(1000, 'w').constData());
    // The seam has already removed itself if it was called; this covers a line that led to no
    // write.
    setLogFileWriteFunction(nullptr);

    const QByteArray note = "\nwrite file error:" + QByteArray::number(error) + '\n';
    const DecodedLog log = decoded();
    QVERIFY(log.clean());
    QCOMPARE(log.blocks.last().text, note);
    // The file grows by the note's block alone. With EIO, 5 on Linux, the note has 20 characters
    // and the growth is 94 bytes; nothing of the 1000 characters remains.
    QCOMPARE(QFileInfo(logFile()).size(), size + 74 + note.size());
}

void TestLogWriter::loggingDuringSlowBlockWrite()
{
    // While the writer thread's block write takes 500 ms, a line costs its caller what it
    // costs without a disk; it reaches the file with the next block, once.
    logLine(LogKit::Info, "the block written slowly");
    g_slowWrites = 0;
    setLogFileWriteFunction(slowWrite);
    flushLogWriter();
    // Logging may start only once the slow write is under way; earlier, the timed call could slip
    // in before the write and prove nothing.
    QTRY_VERIFY_WITH_TIMEOUT(g_slowWrites > 0, 5000);
    QElapsedTimer timer;
    timer.start();
    logLine(LogKit::Info, "logged during the write");
    const qint64 elapsed = timer.elapsed();
    // Put back before the check below, which would otherwise leave slow writes to later cases when
    // it fails. A write already in progress keeps its own pace.
    setLogFileWriteFunction(nullptr);
    // A caller that waited for the block would need close to 500 ms; 100 ms tells the two apart
    // and leaves room for a busy machine.
    QVERIFY2(elapsed < 100, qPrintable(QStringLiteral("the call took %1 ms").arg(elapsed)));

    flushLogWriter();
    QTRY_VERIFY(lines().last().endsWith("][logged during the write"));
    const DecodedLog log = decoded();
    QVERIFY(log.clean());
    const QList<QByteArray> all = log.lines();
    QCOMPARE(all.at(all.size() - 2).endsWith("][the block written slowly"), true);
    // Counting by ending shows that the line logged during the write was not lost, and that the
    // slow block was not written twice.
    for (const QByteArray &text :
         { QByteArray("][the block written slowly"), QByteArray("][logged during the write") }) {
        int count = 0;
        for (const QByteArray &line : all)
            count += line.endsWith(text) ? 1 : 0;
        QCOMPARE(count, 1);
    }
}

void TestLogWriter::closeWritesTheEndLineOnce()
{
    logLine(LogKit::Info, "the last ordinary line");
    closeLogWriter();
    // Read without a poll, so the close must have written the buffered line, the end line behind
    // it, and removed the buffer file before it returned.
    const QList<QByteArray> all = lines();
    QVERIFY(all.at(all.size() - 2).endsWith("][the last ordinary line"));
    QVERIFY(all.last().startsWith("$$$$$$$$$$"));
    QVERIFY(all.last().contains("$$$$$$$$$$["
                                + QByteArray::number(QCoreApplication::applicationPid())));
    QVERIFY(!QFile::exists(QStringLiteral("%1/pelrow_%2.mmap2")
                               .arg(m_folder)
                               .arg(QCoreApplication::applicationPid())));

    // Whole bytes are compared, so neither a second end line nor a late fatal line, which would
    // wake an open writer, can go unnoticed.
    const QByteArray closed = readFile(logFile());
    closeLogWriter();
    logLine(LogKit::Fatal, "dropped after close");
    QCOMPARE(readFile(logFile()), closed);
}

void TestLogWriter::unmappableBufferUsesMemory()
{
    const QString bufferPath = QStringLiteral("%1/pelrow_%2.mmap2")
                                   .arg(m_folder)
                                   .arg(QCoreApplication::applicationPid());
    // A folder in the place of the buffer file cannot be opened for writing as a file. The name is
    // free because the case before closed the writer, which removed its buffer file.
    QVERIFY(QDir().mkdir(bufferPath));
    openLogWriter(LogWriterAsync, true, QFile::encodeName(m_folder).constData(), "pelrow",
                  kTestLogPublicKey);
    logLine(LogKit::Info, "kept in memory");
    closeLogWriter();
    // rmdir works only on an empty folder, so this also shows that the writer left its obstacle in
    // place and put nothing inside.
    QVERIFY(QDir().rmdir(bufferPath));
    const QList<QByteArray> all = lines();
    // Searched in the whole list because the reopened log goes on in the same file, behind the
    // lines of the earlier cases.
    QVERIFY(all.contains("log appender mode:0, use mmap:0"));
    QVERIFY(all.at(all.size() - 2).endsWith("][kept in memory"));
}

void TestLogWriter::missingFolderDropsLines()
{
    // A folder that cannot be made: no buffer file, no log file, and the process goes on.
    const QString child = QCoreApplication::applicationDirPath() + QStringLiteral("/logchild");
    // A plain file where a parent folder is needed stops the folder from being made for any user,
    // unlike missing permissions, which root may pass over.
    QFile blocker(m_dir.path() + QStringLiteral("/file"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QProcess process;
    process.start(child,
                  { QStringLiteral("hold"), blocker.fileName() + QStringLiteral("/log"),
                    QStringLiteral("100") });
    QVERIFY(process.waitForReadyRead(10000));
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished(10000));
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    QVERIFY(process.readAll().contains("ready"));
}

VUN_TEST_GUILESS_MAIN(TestLogWriter)
#include "tst_logwriter.moc"
