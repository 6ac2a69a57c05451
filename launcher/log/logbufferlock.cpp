#include "logbufferlock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

LogBufferLock::LogBufferLock(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return;
    // The first start deletes the file while it holds the lock: a start that opened it before
    // and gets the lock after holds a file that no longer has the name.
    struct stat locked
    {
    };
    struct stat named
    {
    };
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &locked) != 0
        || ::stat(path.c_str(), &named) != 0 || locked.st_dev != named.st_dev
        || locked.st_ino != named.st_ino) {
        ::close(fd);
        return;
    }
    m_fd = fd;
}

LogBufferLock::~LogBufferLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}
