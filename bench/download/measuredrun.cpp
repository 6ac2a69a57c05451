/*
 * Forks a child to execute the program and blocks in wait4, which returns that child's own usage,
 * not a total over earlier runs.
 */
#include "measuredrun.h"

#include <QElapsedTimer>
#include <QFile>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

Measurement runMeasured(const QString &program, const QStringList &arguments, bool quiet)
{
    std::vector<QByteArray> storage;
    storage.push_back(QFile::encodeName(program));
    for (const QString &argument : arguments)
        storage.push_back(argument.toLocal8Bit());
    // These pointers lead into storage, which must stay unchanged until execvp.
    std::vector<char *> argv;
    for (QByteArray &item : storage)
        argv.push_back(item.data());
    argv.push_back(nullptr);

    Measurement measurement;
    QElapsedTimer clock;
    clock.start();
    const pid_t pid = fork();
    if (pid == 0) {
        if (quiet) {
            const int null = ::open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        execvp(argv[0], argv.data());
        // Skips exit handlers and stdio flushing, which would repeat output buffered before the
        // fork; 127 reports a failed exec.
        _exit(127);
    }
    if (pid < 0)
        return measurement;
    int status = 0;
    struct rusage usage = {};
    if (wait4(pid, &status, 0, &usage) != pid)
        return measurement;
    measurement.wallSeconds = clock.nsecsElapsed() / 1e9;
    // Death by a signal gives -1, so it also counts as failure.
    measurement.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    measurement.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6
        + usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
    // Linux reports KiB: 2048 becomes 2 MiB.
    measurement.peakMiB = usage.ru_maxrss / 1024.0;
    return measurement;
}
