#include "crashguard.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>

// The null write must reach the processor, also in the sanitizer build, whose checks would
// otherwise end the process before the signal does.
extern "C" __attribute__((noinline, noipa, no_sanitize("undefined", "address"))) void
crashNow(const char *how)
{
    if (std::strcmp(how, "segv") == 0) {
        volatile int *nowhere = nullptr;
        *nowhere = 1;
    } else if (std::strcmp(how, "abort") == 0) {
        std::abort();
    } else if (std::strcmp(how, "fpe") == 0) {
        raise(SIGFPE);
    } else if (std::strcmp(how, "bus") == 0) {
        raise(SIGBUS);
    } else if (std::strcmp(how, "ill") == 0) {
        raise(SIGILL);
    }
    asm volatile("" ::: "memory"); // keeps this frame: no tail call into raise
}

int main(int argc, char **argv)
{
    if (argc < 3)
        return 2;
    // Keeps the crash from writing a core file as well.
    const rlimit noCore { 0, 0 };
    setrlimit(RLIMIT_CORE, &noCore);
    if (!Breakpad::CrashHandler::instance()->Init(QString::fromLocal8Bit(argv[1])))
        return 3;
    crashNow(argv[2]);
    return 0;
}
