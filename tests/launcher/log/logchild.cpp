// A process that logs through the launcher's writer for the tests that need a second
// process: one killed while it logs, one that holds its buffer, one that only names its file.
//
//   logchild crash <folder> <progress file> <threads> <seed>
//       logs from <threads> threads without end; line n of thread t reads "t=<t> seq=<n> ...";
//       after each call returns, the thread stores n in slot t of the mapped progress file.
//       Each file write pauses up to 8 ms before and within it (drawn from <seed>), so that
//       kills land in block writes as well.
//   logchild die <folder> <before> <bytes> <during>
//       logs "before <n>" lines 1 to <before>, then has the writer write them; that write puts
//       <bytes> bytes of the block into the file (all of them when negative), lets the main
//       thread log "during <n>" lines 1 to <during>, prints "during logged", and the process
//       kills itself before the write returns.
//   logchild recover <folder> <delay ms> [<seed>]
//       recovers the buffer files of <folder> as a start does, each file write delayed by
//       <delay ms> (with <seed>: paused up to <delay ms> before, within and after it, drawn
//       from <seed>); prints "writing" at the first write and "recovered" at the end.
//   logchild recoverdie <folder> <write> <bytes>
//       recovers as a start does until its <write>th file write (counted from 1), which puts
//       <bytes> bytes into the file (all of them when negative); then the process kills
//       itself.
//   logchild hold <folder> <lines> [<after>]
//       logs "held line <n>" lines 1 to <lines>, prints "ready" and waits for its standard
//       input to close; then logs "after line <n>" lines 1 to <after> and ends, which closes
//       the writer.
//   logchild start <folder> [<leftover>]
//       starts as the launcher does: recovers the buffer files of <folder>, opens the writer
//       (with <leftover>: first moved into place as this process's own buffer file, as an
//       earlier process with this id would have left it), logs "start line", closes.
//   logchild startdie <folder> <leftover> <write> <bytes>
//       as start with <leftover>, until its <write>th file write (counted from 1), which puts
//       <bytes> bytes into the file (all of them when negative); then the process kills
//       itself.
//   logchild opendie <folder> <lines>
//       opens the writer as the launcher does, but without flushing it, logs "opened <n>"
//       lines 1 to <lines> and kills itself at once.
//   logchild rotate <folder> <lines>
//       opens the writer, sets the size limit to 1 byte, logs "rotated <n>" lines 1 to
//       <lines>, prints "logged <pid>", flushes (the block's write rotates the file) and waits
//       to be killed.
//   logchild name <folder> <second>
//       opens and closes the writer with the clock set to <second> (microseconds run on).
//
// Each prints "started" once the writer is open. The key is the tests' key pair.

#include "logappender.h"
#include "logclock.h"
#include "logfilewrite.h"
#include "logkit.h"
#include "logmessagehandler.h"
#include "logrecovery.h"
#include "testenv.h"
#include "testlogkey.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/mman.h>
#include <sys/statvfs.h>
#include <sys/time.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

int64_t g_second = 0;

LogClock::Time fixedSecond()
{
    timeval now {};
    gettimeofday(&now, nullptr);
    return { g_second, static_cast<int32_t>(now.tv_usec) };
}

void open(const char *folder)
{
    setLogMaxFileSize(10 * 1024 * 1024);
    LogKit::setLogLevel(LogKit::Info);
    openLogWriter(LogWriterAsync, true, folder, "pelrow", kTestLogPublicKey);
    qInstallMessageHandler(logMessageHandler);
    // As the launcher does: the start lines go to the file at once. The tests start once they
    // are there, so that the writer thread is idle (on a full disk they never get there).
    flushLogWriter();
    const QString pattern = QStringLiteral("pelrow_*_%1.xlog").arg(getpid());
    const QDir dir(QString::fromLocal8Bit(folder));
    struct statvfs disk
    {
    };
    for (int waited = 0; waited < 5000 && dir.exists()
         && dir.entryInfoList({ pattern }, QDir::Files).value(0).size() == 0
         && !(::statvfs(folder, &disk) == 0 && disk.f_bavail == 0);
         ++waited)
        usleep(1000);
    std::printf("started\n");
    std::fflush(stdout);
}

std::mt19937 g_random; // used by the writer thread alone

void pause(int maxMs)
{
    std::this_thread::sleep_for(
        std::chrono::milliseconds(std::uniform_int_distribution<int>(0, maxMs)(g_random)));
}

int g_pauseMs = 8;

size_t jitteryWrite(const void *data, size_t length, FILE *file)
{
    pause(g_pauseMs);
    const size_t first = std::uniform_int_distribution<size_t>(0, length)(g_random);
    size_t written = std::fwrite(data, 1, first, file);
    pause(g_pauseMs);
    if (written == first)
        written += std::fwrite(static_cast<const char *>(data) + first, 1, length - first, file);
    return written;
}

int crash(const char *folder, const char *progressPath, int threads, unsigned seed)
{
    g_random.seed(seed);
    setLogFileWriteFunction(jitteryWrite);
    const int fd = ::open(progressPath, O_RDWR | O_CREAT | O_TRUNC, 0600);
    const size_t size = sizeof(uint64_t) * size_t(threads);
    if (fd < 0 || ftruncate(fd, off_t(size)) != 0)
        return 2;
    void *mapped = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (mapped == MAP_FAILED)
        return 2;
    auto *progress = static_cast<std::atomic<uint64_t> *>(mapped);
    open(folder);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([t, progress] {
            for (uint64_t seq = 1;; ++seq) {
                qInfo("t=%d seq=%llu payload %llu of the crash test", t,
                      static_cast<unsigned long long>(seq),
                      static_cast<unsigned long long>(seq * 2654435761u));
                progress[t].store(seq, std::memory_order_release);
            }
        });
    }
    for (std::thread &worker : workers)
        worker.join();
    return 0;
}

long g_dieBytes = 0;
std::atomic<int> g_dieStage { 0 }; // 1: the write began, 2: the main thread logged

size_t dyingWrite(const void *data, size_t length, FILE *file)
{
    // Only the block of lines dies; control blocks are written as usual.
    if (length == 0 || static_cast<const uint8_t *>(data)[0] != 7)
        return std::fwrite(data, 1, length, file);
    const size_t part = g_dieBytes < 0 ? length : std::min(length, size_t(g_dieBytes));
    std::fwrite(data, 1, part, file);
    std::fflush(file);
    g_dieStage = 1;
    while (g_dieStage != 2)
        usleep(1000);
    ::raise(SIGKILL);
    return 0;
}

int die(const char *folder, int before, long bytes, int during)
{
    open(folder);
    for (int i = 1; i <= before; ++i)
        qInfo("before %d", i);
    g_dieBytes = bytes;
    setLogFileWriteFunction(dyingWrite);
    flushLogWriter();
    while (g_dieStage != 1)
        usleep(1000);
    for (int i = 1; i <= during; ++i)
        qInfo("during %d", i);
    std::printf("during logged\n");
    std::fflush(stdout);
    g_dieStage = 2;
    for (;;)
        pause(100);
}

int g_delayMs = 0;
std::atomic<bool> g_writing { false };

size_t slowWrite(const void *data, size_t length, FILE *file)
{
    if (!g_writing.exchange(true)) {
        std::printf("writing\n");
        std::fflush(stdout);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(g_delayMs));
    return std::fwrite(data, 1, length, file);
}

size_t jitteryRecoveryWrite(const void *data, size_t length, FILE *file)
{
    if (!g_writing.exchange(true)) {
        std::printf("writing\n");
        std::fflush(stdout);
    }
    const size_t written = jitteryWrite(data, length, file);
    std::fflush(file);
    pause(g_delayMs);
    return written;
}

int g_dieAtWrite = 0;
long g_dieWriteBytes = 0;

size_t killingWrite(const void *data, size_t length, FILE *file)
{
    if (--g_dieAtWrite > 0)
        return std::fwrite(data, 1, length, file);
    const size_t part = g_dieWriteBytes < 0 ? length : std::min(length, size_t(g_dieWriteBytes));
    std::fwrite(data, 1, part, file);
    std::fflush(file);
    ::raise(SIGKILL);
    return 0;
}

int recover(const char *folder, int delayMs, LogFileWriteFunction write = slowWrite)
{
    g_delayMs = delayMs;
    setLogFileWriteFunction(write);
    const QString report
        = recoverMmapBuffers(true, QString::fromLocal8Bit(folder), QStringLiteral("pelrow"),
                             QString::fromLatin1(kTestLogPublicKey));
    std::printf("recovered %s\n", qPrintable(report));
    std::fflush(stdout);
    return 0;
}

int hold(const char *folder, int lines, int after)
{
    open(folder);
    for (int i = 1; i <= lines; ++i)
        qInfo("held line %d", i);
    std::printf("ready\n");
    std::fflush(stdout);
    char c;
    while (::read(STDIN_FILENO, &c, 1) > 0) { }
    for (int i = 1; i <= after; ++i)
        qInfo("after line %d", i);
    return 0;
}

int start(const char *folder, const char *leftOver, LogFileWriteFunction write = nullptr)
{
    const QString report
        = recoverMmapBuffers(true, QString::fromLocal8Bit(folder), QStringLiteral("pelrow"),
                             QString::fromLatin1(kTestLogPublicKey));
    if (leftOver) {
        const std::string own
            = std::string(folder) + "/pelrow_" + std::to_string(getpid()) + ".mmap2";
        if (std::rename(leftOver, own.c_str()) != 0)
            return 2;
    }
    setLogFileWriteFunction(write);
    open(folder);
    qInfo("start line");
    closeLogWriter();
    std::printf("recovered %s\n", qPrintable(report));
    return 0;
}

int openDie(const char *folder, int lines)
{
    LogKit::setLogLevel(LogKit::Info);
    openLogWriter(LogWriterAsync, true, folder, "pelrow", kTestLogPublicKey);
    qInstallMessageHandler(logMessageHandler);
    for (int i = 1; i <= lines; ++i)
        qInfo("opened %d", i);
    ::raise(SIGKILL);
    return 0;
}

int rotate(const char *folder, int lines)
{
    open(folder);
    setLogMaxFileSize(1);
    for (int i = 1; i <= lines; ++i)
        qInfo("rotated %d", i);
    std::printf("logged %lld\n", static_cast<long long>(getpid()));
    std::fflush(stdout);
    flushLogWriter();
    for (;;)
        pause(100);
}

int name(const char *folder, int64_t second)
{
    g_second = second;
    LogClock::setSource(fixedSecond);
    open(folder);
    closeLogWriter();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    TestEnv::isolate();
    QCoreApplication app(argc, argv);
    if (argc == 6 && std::strcmp(argv[1], "crash") == 0)
        return crash(argv[2], argv[3], std::atoi(argv[4]), unsigned(std::stoul(argv[5])));
    if (argc == 6 && std::strcmp(argv[1], "die") == 0)
        return die(argv[2], std::atoi(argv[3]), std::atol(argv[4]), std::atoi(argv[5]));
    if (argc == 4 && std::strcmp(argv[1], "recover") == 0)
        return recover(argv[2], std::atoi(argv[3]));
    if (argc == 5 && std::strcmp(argv[1], "recover") == 0) {
        g_random.seed(unsigned(std::stoul(argv[4])));
        g_pauseMs = std::atoi(argv[3]);
        return recover(argv[2], g_pauseMs, jitteryRecoveryWrite);
    }
    if (argc == 5 && std::strcmp(argv[1], "recoverdie") == 0) {
        g_dieAtWrite = std::atoi(argv[3]);
        g_dieWriteBytes = std::atol(argv[4]);
        return recover(argv[2], 0, killingWrite);
    }
    if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "hold") == 0)
        return hold(argv[2], std::atoi(argv[3]), argc == 5 ? std::atoi(argv[4]) : 0);
    if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "start") == 0)
        return start(argv[2], argc == 4 ? argv[3] : nullptr);
    if (argc == 6 && std::strcmp(argv[1], "startdie") == 0) {
        g_dieAtWrite = std::atoi(argv[4]);
        g_dieWriteBytes = std::atol(argv[5]);
        return start(argv[2], argv[3], killingWrite);
    }
    if (argc == 4 && std::strcmp(argv[1], "opendie") == 0)
        return openDie(argv[2], std::atoi(argv[3]));
    if (argc == 4 && std::strcmp(argv[1], "rotate") == 0)
        return rotate(argv[2], std::atoi(argv[3]));
    if (argc == 4 && std::strcmp(argv[1], "name") == 0)
        return name(argv[2], std::atoll(argv[3]));
    std::fprintf(stderr,
                 "usage: logchild "
                 "crash|die|recover|recoverdie|hold|start|startdie|opendie|rotate|name ...\n");
    return 1;
}
