#include "runlock.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QtDebug>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class Outcome { Held, Busy, Unavailable };

struct HeldLock
{
    int fd = -1;
    QString path;
};

QMutex lockMutex;
HeldLock installLock;
HeldLock workLock;

void give(HeldLock *held);

// A run that ends normally leaves no lock file behind.
struct GiveAtExit
{
    ~GiveAtExit()
    {
        give(&workLock);
        give(&installLock);
    }
} giveAtExit;

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

Outcome take(const QString &path, HeldLock *held)
{
    const QByteArray name = QFile::encodeName(path);
    // A holder that ends removes the file right after it has given the lock up: a lock taken
    // on the file it removed would keep nobody out, so the name must still lead to it.
    for (int attempt = 0; attempt < 10; ++attempt) {
        // Another user who can write to the folder may have put a link, a pipe or a device
        // under the name: none is followed or opened as a lock.
        const int fd = ::open(name.constData(),
                              O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
        if (fd < 0) {
            qDebug() << "lock file cannot be opened:" << path << ::strerror(errno);
            return Outcome::Unavailable;
        }
        struct stat opened;
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            qDebug() << "lock file is no plain file:" << path;
            ::close(fd);
            return Outcome::Unavailable;
        }
        // Every user of the installation must be able to open it, whatever this one's umask.
        if (opened.st_uid == ::geteuid())
            ::fchmod(fd, 0644);
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return Outcome::Busy;
        }
        struct stat named;
        if (::lstat(name.constData(), &named) == 0 && sameFile(named, opened)) {
            held->fd = fd;
            held->path = path;
            return Outcome::Held;
        }
        ::close(fd);
    }
    return Outcome::Busy;
}

void give(HeldLock *held)
{
    if (held->fd < 0)
        return;
    // Removed while still held, and only while the name still leads to this file (the run may
    // have removed its work folder, and a new run made a new one).
    const QByteArray name = QFile::encodeName(held->path);
    struct stat opened, named;
    if (::fstat(held->fd, &opened) == 0 && ::lstat(name.constData(), &named) == 0
        && sameFile(opened, named))
        ::unlink(name.constData());
    ::close(held->fd);
    held->fd = -1;
    held->path.clear();
}

} // namespace

const QString RunLock::fileName = QStringLiteral("VunUpdater.lock");

bool RunLock::acquire(const QString &installPath, const QString &workDir)
{
    QMutexLocker locker(&lockMutex);
    const QString installFile = QDir(installPath).filePath(fileName);
    const QString workFile = QDir(workDir).filePath(fileName);
    if (installLock.path != installFile)
        give(&installLock);
    if (workLock.path != workFile)
        give(&workLock);

    if (installLock.fd < 0) {
        const Outcome outcome = take(installFile, &installLock);
        if (outcome == Outcome::Busy)
            return false;
        if (outcome == Outcome::Unavailable)
            qDebug() << "the installation's run lock cannot be made, the work folder's holds";
    }
    if (workLock.fd < 0) {
        QDir().mkpath(workDir);
        if (take(workFile, &workLock) != Outcome::Held) {
            give(&installLock);
            return false;
        }
    }
    return true;
}

void RunLock::release()
{
    QMutexLocker locker(&lockMutex);
    give(&workLock);
    give(&installLock);
}
