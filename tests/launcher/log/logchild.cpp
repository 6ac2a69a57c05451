// A process that logs through the launcher's writer for the tests that need a second
// process: one killed while it logs, one that holds its buffer, one that only names its file.
//
//   logchild crash <folder> <progress file> <threads>
//       logs from <threads> threads without end; line n of thread t reads "t=<t> seq=<n> ...";
//       after each call returns, the thread stores n in slot t of the mapped progress file.
//   logchild hold <folder> <lines>
//       logs <lines> lines, prints "ready" and waits for its standard input to close.
//   logchild name <folder> <second>
//       opens and closes the writer with the clock set to <second> (microseconds run on).
//
// Each prints "started" once the writer is open. The key is the tests' key pair.

#include "logappender.h"
#include "logclock.h"
#include "logkit.h"
#include "logmessagehandler.h"
#include "testlogkey.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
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
    // As the launcher does: the start lines go to the file at once. Before that file exists a
    // buffer has no log file to be recovered into, so the tests start once it is there.
    flushLogWriter();
    const QString pattern = QStringLiteral("pelrow_*_%1.xlog").arg(getpid());
    const QDir dir(QString::fromLocal8Bit(folder));
    while (dir.exists() && dir.entryList({ pattern }, QDir::Files).isEmpty())
        usleep(1000);
    std::printf("started\n");
    std::fflush(stdout);
}

int crash(const char *folder, const char *progressPath, int threads)
{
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

int hold(const char *folder, int lines)
{
    open(folder);
    for (int i = 1; i <= lines; ++i)
        qInfo("held line %d", i);
    std::printf("ready\n");
    std::fflush(stdout);
    char c;
    while (::read(STDIN_FILENO, &c, 1) > 0) { }
    return 0;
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
    QCoreApplication app(argc, argv);
    if (argc == 5 && std::strcmp(argv[1], "crash") == 0)
        return crash(argv[2], argv[3], std::atoi(argv[4]));
    if (argc == 4 && std::strcmp(argv[1], "hold") == 0)
        return hold(argv[2], std::atoi(argv[3]));
    if (argc == 4 && std::strcmp(argv[1], "name") == 0)
        return name(argv[2], std::atoll(argv[3]));
    std::fprintf(stderr, "usage: logchild crash|hold|name ...\n");
    return 1;
}
