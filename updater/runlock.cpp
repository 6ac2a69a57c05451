#include "runlock.h"

#include <QDir>
#include <QLockFile>
#include <QMutex>
#include <QMutexLocker>
#include <memory>

namespace {

QMutex lockMutex;
std::unique_ptr<QLockFile> heldLock;
QString heldPath;

} // namespace

const QString RunLock::fileName = QStringLiteral("VunUpdater.lock");

bool RunLock::acquire(const QString &workDir)
{
    QMutexLocker locker(&lockMutex);
    const QString path = QDir(workDir).filePath(fileName);
    if (heldLock && heldPath == path)
        return true;
    heldLock.reset();
    QDir().mkpath(workDir);
    auto lock = std::make_unique<QLockFile>(path);
    // A run may last hours (a slow download): only a holder that no longer runs makes the
    // lock stale, never its age.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return false;
    heldLock = std::move(lock);
    heldPath = path;
    return true;
}

void RunLock::release()
{
    QMutexLocker locker(&lockMutex);
    heldLock.reset();
}
