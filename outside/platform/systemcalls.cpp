/*
 * Answers a few system calls on Linux: the DPI calls report Missing whatever they are given, text
 * goes to stderr as UTF-8, and random bytes come from the kernel.
 */
#include "platform.h"

#include <cerrno>
#include <cstdio>
#include <sys/random.h>

namespace Platform {

DpiCallResult setProcessDpiAwareness(int value)
{
    Q_UNUSED(value);
    return DpiCallResult::Missing;
}

DpiCallResult setProcessDpiAware()
{
    return DpiCallResult::Missing;
}

void debugOutput(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

bool systemRandom(void *out, size_t size)
{
    auto *p = static_cast<unsigned char *>(out);
    while (size > 0) {
        // getrandom may deliver fewer bytes than asked, so p and size advance by n until nothing
        // is left.
        const ssize_t n = getrandom(p, size, 0);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        size -= size_t(n);
    }
    return true;
}

} // namespace Platform
