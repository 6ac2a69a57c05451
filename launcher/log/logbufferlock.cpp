#include "logbufferlock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Opens and locks the file `path` names; -1 when it cannot be opened, is locked, or no longer
// has the name once locked (*replaced set then).
int openLocked(const std::string &path, int flags, bool *replaced)
{
    *replaced = false;
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return -1;
    // The first start deletes the file while it holds the lock: a start that opened it before
    // and gets the lock after holds a file that no longer has the name.
    struct stat locked
    {
    };
    struct stat named
    {
    };
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &locked) != 0) {
        ::close(fd);
        return -1;
    }
    if (::stat(path.c_str(), &named) != 0 || locked.st_dev != named.st_dev
        || locked.st_ino != named.st_ino || !S_ISREG(locked.st_mode)) {
        *replaced = S_ISREG(locked.st_mode);
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

LogBufferLock::LogBufferLock(const std::string &path, Mode mode)
{
    bool replaced = false;
    if (mode == Mode::Existing) {
        m_fd = openLocked(path, O_RDWR, &replaced);
        // A file that cannot be written is still locked, read and deleted.
        if (m_fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
            m_fd = openLocked(path, O_RDONLY, &replaced);
        return;
    }
    // A start that deleted the file just now leaves the name free: the next try makes it. A
    // link under the name is never followed; the name is this writer's own, so the link goes
    // and a file of its own takes its place.
    for (int attempt = 0; attempt < 3 && m_fd < 0; ++attempt) {
        m_fd = openLocked(path, O_RDWR | O_CREAT, &replaced);
        if (m_fd < 0 && errno == ELOOP && ::unlink(path.c_str()) == 0)
            continue;
        if (!replaced)
            break;
    }
}

LogBufferLock::~LogBufferLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}
