/*
 * Fills a deploy folder inside the installation with the updater and its runtime, then starts the
 * program found there. The first instance() call reads the installation path from ExtractArguments
 * and empties the deploy folder, so the arguments must have been taken before it. After that
 * copy() has to succeed before callUpdater() has a complete program to start.
 */
#include "preparerunenvirment.h"

#include "extractarguments.h"
#include "platform.h"
#include "utils.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QReadWriteLock>
#include <QtDebug>
#include <atomic>

namespace {

const QString updaterProgram = QStringLiteral("VunUpdater");
const int copyAttempts = 3;

QReadWriteLock instanceLock;
std::atomic<PrepareRunEnvirment *> instancePointer { nullptr };

// Deletes the instance when the process exits, after main has returned.
struct InstanceReaper
{
    ~InstanceReaper() { PrepareRunEnvirment::release(); }
} instanceReaper;

} // namespace

PrepareRunEnvirment *PrepareRunEnvirment::instance()
{
    // The acquire load pairs with the release store below, so a thread that sees the pointer also
    // sees the finished object. The second load, under the lock, finds an instance that another
    // thread made while this one was waiting.
    PrepareRunEnvirment *prepare = instancePointer.load(std::memory_order_acquire);
    if (prepare)
        return prepare;
    QWriteLocker locker(&instanceLock);
    prepare = instancePointer.load(std::memory_order_relaxed);
    if (!prepare) {
        prepare = new PrepareRunEnvirment;
        instancePointer.store(prepare, std::memory_order_release);
    }
    return prepare;
}

void PrepareRunEnvirment::release()
{
    QWriteLocker locker(&instanceLock);
    // The exchange leaves null behind, so the release at process exit deletes nothing after an
    // earlier one. A later instance() call would build a new object and empty the deploy folder
    // again.
    delete instancePointer.exchange(nullptr);
}

PrepareRunEnvirment::PrepareRunEnvirment()
{
    const Platform::ProgramRuntime runtime = Platform::programRuntime(updaterProgram);
    deployFiles = runtime.files;
    deployDirs = runtime.folders;
    installPath = ExtractArguments::instance()->installPath;
    deployDir = QStringLiteral("%1/%2").arg(installPath, runtime.copyFolder);
    // Files of a copy that still runs stay; the copy below works over them.
    Utils::removeFolder(deployDir);
}

bool PrepareRunEnvirment::copy()
{
    // Each attempt goes through the whole list from the start, not from the file that failed.
    for (int attempt = 0; attempt < copyAttempts; ++attempt) {
        if (copyOnce())
            return true;
    }
    return false;
}

bool PrepareRunEnvirment::copyOnce()
{
    for (const QString &name : qAsConst(deployFiles)) {
        const QString target = deployDir + QLatin1Char('/') + name;
        // Done for each file because a name may carry a subfolder: for a/b.so the folder
        // deployDir/a is made.
        QDir().mkpath(QFileInfo(target).path());
        if (!Utils::copyFile(installPath + QLatin1Char('/') + name, target)) {
            qDebug() << "Copy deploy file error:" << name;
            return false;
        }
    }

    // The system's API-set libraries that the client ships beside its programs.
    const QStringList entries = QDir(installPath)
                                    .entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                                               QDir::Name | QDir::IgnoreCase);
    for (const QString &name : entries) {
        if (!name.contains(QLatin1String("api-ms-win")))
            continue;
        if (!Utils::copyFile(installPath + QLatin1Char('/') + name,
                             deployDir + QLatin1Char('/') + name)) {
            qDebug() << "Copy deploy file error:" << name;
            return false;
        }
    }

    for (const QString &name : qAsConst(deployDirs)) {
        QDir().mkpath(deployDir);
        const QString target = deployDir + QLatin1Char('/') + name;
        // Emptied first, so that what an earlier attempt left does not mix with the new copy.
        Utils::removeFolder(target);
        if (!Utils::copyFolder(installPath + QLatin1Char('/') + name, target)) {
            qDebug() << "Copy deploy dir error:" << name;
            return false;
        }
    }
    return true;
}

bool PrepareRunEnvirment::callUpdater()
{
    ExtractArguments *arguments = ExtractArguments::instance();
    const QString program
        = deployDir + QStringLiteral("/%1").arg(Platform::exeName(updaterProgram));
    // Must be set before toJson(), which gives an empty text while the option is empty.
    arguments->option = QStringLiteral("-call");
    const QStringList programArguments { arguments->toJson() };
    qDebug() << program << programArguments;
    // Detached, so the copy goes on running after this process ends. The result tells only that it
    // started, not how it fares.
    return QProcess::startDetached(program, programArguments);
}
