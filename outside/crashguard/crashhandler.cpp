/*
 * Writes a small text report when the process gets a fatal signal, then lets the default action
 * end it. Init stores the folder in a static buffer, warms up backtrace(), sets an alternate stack
 * and only then installs onFatalSignal. On a signal the first entry calls writeDump, which builds
 * its text in fixed Text buffers and writes it with plain system calls. The handler therefore
 * depends on the globals Init filled beforehand.
 */
#include "crashguard.h"

#include <QByteArray>
#include <QFile>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Everything the handler needs is prepared by Init: a fatal signal may arrive with the heap
// or a lock in a broken state, so the handler only copies, formats digits and writes.
constexpr int kSignals[] = { SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL };
constexpr size_t kPathMax = 4096;
constexpr int kFrames = 64;

char g_folder[kPathMax];
std::atomic<bool> g_handling { false };
char g_altStack[64 * 1024];

const char *signalName(int sig)
{
    switch (sig) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGABRT:
        return "SIGABRT";
    case SIGBUS:
        return "SIGBUS";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    default:
        return "signal";
    }
}

// Small buffer writer: no allocation, no locale, no stdio.
struct Text
{
    // Holds a full path plus the file name; text beyond the end is cut, and the last byte is kept
    // for the terminator.
    char data[kPathMax + 128];
    size_t size = 0;

    void add(const char *s)
    {
        while (*s && size < sizeof(data) - 1)
            data[size++] = *s++;
        data[size] = '\0';
    }
    void addSigned(long long value)
    {
        if (value < 0)
            add("-");
        // Negating in unsigned arithmetic also works for the smallest long long, whose positive
        // value does not fit the signed type.
        addNumber(value < 0 ? 0ull - static_cast<unsigned long long>(value)
                            : static_cast<unsigned long long>(value));
    }
    // Digits are produced lowest first and copied out in reverse. 255 in base 16 with minDigits 8
    // gives "000000ff", and zero still gives one digit. The base must not exceed 16.
    void addNumber(unsigned long long value, unsigned base = 10, int minDigits = 1)
    {
        char digits[32];
        int n = 0;
        do {
            digits[n++] = "0123456789abcdef"[value % base];
            value /= base;
        } while (value && n < int(sizeof(digits)));
        while (n < minDigits && n < int(sizeof(digits)))
            digits[n++] = '0';
        while (n > 0 && size < sizeof(data) - 1)
            data[size++] = digits[--n];
        data[size] = '\0';
    }
};

void writeAll(int fd, const char *data, size_t size)
{
    // write() may take only part of the data or be interrupted, so the loop goes on from where it
    // stopped.
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        data += n;
        size -= size_t(n);
    }
}

void writeDump(int sig, const siginfo_t *info)
{
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    const pid_t pid = getpid();

    int fd = -1;
    // O_EXCL refuses an existing file, so an earlier dump is not overwritten; the attempt digit, 0
    // to f, then gives a new name. Other errors end the try at once.
    for (unsigned attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        Text path;
        path.add(g_folder);
        path.add("/");
        path.addNumber(static_cast<unsigned long long>(pid));
        path.add("_");
        path.addNumber(static_cast<unsigned long long>(now.tv_sec), 16, 8);
        path.addNumber(static_cast<unsigned long long>(now.tv_nsec), 16, 8);
        path.addNumber(attempt, 16, 1);
        path.add(".dmp");
        fd = open(path.data, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            return;
    }
    if (fd < 0)
        return;

    Text head;
    head.add("signal: ");
    head.addNumber(static_cast<unsigned long long>(sig));
    head.add(" (");
    head.add(signalName(sig));
    head.add(")\ncode: ");
    head.addSigned(info ? info->si_code : 0);
    head.add("\naddress: 0x");
    head.addNumber(reinterpret_cast<unsigned long long>(info ? info->si_addr : nullptr), 16);
    head.add("\npid: ");
    head.addNumber(static_cast<unsigned long long>(pid));
    head.add("\ntime: ");
    head.addNumber(static_cast<unsigned long long>(now.tv_sec));
    head.add("\nbacktrace:\n");
    // The header is written before the backtrace is taken, so it is already in the file if
    // unwinding faults.
    writeAll(fd, head.data, head.size);

    void *frames[kFrames];
    const int count = backtrace(frames, kFrames);
    backtrace_symbols_fd(frames, count, fd);
    close(fd);
}

void onFatalSignal(int sig, siginfo_t *info, void *)
{
    // A second fault while writing (or on another thread) must not write again.
    if (!g_handling.exchange(true))
        writeDump(sig, info);
    struct sigaction dfl
    {
    };
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(sig, &dfl, nullptr);
    // The signal is blocked while its handler runs, so it is delivered on return and meets the
    // default action restored above.
    raise(sig);
}

} // namespace

namespace Breakpad {

CrashHandler *CrashHandler::instance()
{
    static CrashHandler handler;
    return &handler;
}

bool CrashHandler::Init(const QString &dumpFolder)
{
    const QByteArray folder = QFile::encodeName(dumpFolder);
    // The 64 spare bytes leave room for the slash, the file name and the terminator that writeDump
    // adds.
    if (folder.isEmpty() || size_t(folder.size()) >= kPathMax - 64)
        return false;
    std::memcpy(g_folder, folder.constData(), size_t(folder.size()) + 1);
    m_dumpFolder = dumpFolder;

    // backtrace() loads its unwinder on first use, which allocates: do it now, not in the
    // handler.
    void *warm[2];
    backtrace(warm, 2);

    // Its own stack lets the handler run after a stack overflow.
    stack_t stack {};
    stack.ss_sp = g_altStack;
    stack.ss_size = sizeof(g_altStack);
    sigaltstack(&stack, nullptr);

    struct sigaction action
    {
    };
    action.sa_sigaction = onFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    bool ok = true;
    // sigaction stands before "&& ok" so that each signal is still tried after one has failed.
    for (int sig : kSignals)
        ok = sigaction(sig, &action, nullptr) == 0 && ok;
    return ok;
}

QString CrashHandler::dumpFolder() const
{
    return m_dumpFolder;
}

} // namespace Breakpad
