/*
 * Turns termination signals into ordinary calls from the event loop. The signal handler writes the
 * number to a pipe, and a notifier reads it and calls the given handler. The notifier belongs to
 * the context object, so destroying that ends the watch and restores the earlier signal actions.
 */
#include "platform.h"

#include <QObject>
#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

const int kSignals[] = { SIGTERM, SIGINT, SIGHUP };

int g_pipe[2] = { -1, -1 };
std::atomic<bool> g_watching { false };
struct sigaction g_earlier[sizeof(kSignals) / sizeof(kSignals[0])];
bool g_installed[sizeof(kSignals) / sizeof(kSignals[0])] = {};

// Runs inside the signal: only async-signal-safe calls. A full pipe drops the byte; the
// requests already waiting in it end the program just as well.
void onSignal(int number)
{
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = savedErrno;
}

void restoreEarlierActions()
{
    for (size_t i = 0; i < sizeof(kSignals) / sizeof(kSignals[0]); ++i) {
        if (g_installed[i])
            ::sigaction(kSignals[i], &g_earlier[i], nullptr);
        g_installed[i] = false;
    }
    g_watching = false;
}

} // namespace

bool Platform::watchEndRequests(QObject *context, std::function<void(int)> handler)
{
    // The exchange claims the single watch atomically; a second call fails while one is active.
    if (!context || g_watching.exchange(true))
        return false;
    // The pipe is created once and reused by later watches. Non-blocking reads let the draining
    // loops stop when it is empty.
    if (g_pipe[0] < 0 && ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
        g_watching = false;
        return false;
    }
    // Requests left over from an earlier watch are not this one's.
    unsigned char stale;
    while (::read(g_pipe[0], &stale, 1) == 1) { }

    auto *notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [handler] {
        unsigned char number;
        while (::read(g_pipe[0], &number, 1) == 1)
            handler(number);
    });
    QObject::connect(notifier, &QObject::destroyed, [] { restoreEarlierActions(); });

    for (size_t i = 0; i < sizeof(kSignals) / sizeof(kSignals[0]); ++i) {
        struct sigaction earlier = {};
        // A signal ignored from the start, such as SIGHUP under nohup, stays ignored.
        if (::sigaction(kSignals[i], nullptr, &earlier) != 0 || earlier.sa_handler == SIG_IGN)
            continue;
        struct sigaction action = {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        // SA_RESETHAND restores the default action after the first signal, so a repeat ends a
        // program that hangs.
        action.sa_flags = SA_RESTART | SA_RESETHAND;
        if (::sigaction(kSignals[i], &action, &g_earlier[i]) == 0)
            g_installed[i] = true;
    }
    return true;
}
