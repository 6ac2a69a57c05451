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

// Gone: the file went between two looks (its holder ended); worth another try.
enum class Outcome { Held, Busy, Unavailable, Gone };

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

// Opens the lock file at `name`, creating it when there is none; -1 with `outcome` set when
// it cannot be used.
int openLockFile(const QByteArray &name, Outcome *outcome)
{
    // Only a file this run has just made is given the mode every user of the installation
    // needs: an existing one may be another name of a file that is no lock at all (a second
    // link to this user's private file, made by someone who can write to the folder).
    int fd = ::open(name.constData(), O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) {
        ::fchmod(fd, 0644); // whatever this user's umask
        return fd;
    }
    if (errno != EEXIST) {
        // The folder is closed to this user, who cannot change the installation's files either.
        qDebug() << "lock file cannot be made:" << name << ::strerror(errno);
        *outcome = Outcome::Unavailable;
        return -1;
    }
    struct stat named;
    if (::lstat(name.constData(), &named) == 0 && !S_ISREG(named.st_mode)) {
        // A link, a pipe or a device under the name: none is followed or opened. Going on
        // without the lock could let a second run install under this one.
        qDebug() << "lock file is no plain file:" << name;
        *outcome = Outcome::Busy;
        return -1;
    }
    // Another user's run makes its file readable for all right after creating it: a file
    // that cannot be read yet is held, or about to be.
    for (int wait = 0; wait < 20; ++wait) {
        fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0 || errno != EACCES)
            break;
        ::usleep(10000);
    }
    if (fd < 0) {
        const int reason = errno;
        if (reason == ENOENT) {
            *outcome = Outcome::Gone;
            return -1;
        }
        qDebug() << "lock file cannot be opened:" << name << ::strerror(reason);
        *outcome = Outcome::Busy;
    }
    return fd;
}

Outcome take(const QString &path, HeldLock *held)
{
    const QByteArray name = QFile::encodeName(path);
    // A holder that ends removes the file right after it has given the lock up: a lock taken
    // on the file it removed would keep nobody out, so the name must still lead to it.
    for (int attempt = 0; attempt < 10; ++attempt) {
        Outcome refused = Outcome::Busy;
        const int fd = openLockFile(name, &refused);
        if (refused == Outcome::Gone)
            continue;
        if (fd < 0)
            return refused;
        struct stat opened;
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            qDebug() << "lock file is no plain file:" << path;
            ::close(fd);
            return Outcome::Busy;
        }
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
