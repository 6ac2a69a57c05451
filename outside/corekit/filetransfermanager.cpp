#include "corekit/filetransfermanager.h"

#include "journal.h"

#include <QCoreApplication>
#include <QReadWriteLock>
#include <QThread>

namespace {
QReadWriteLock g_lock;
FileTransferManager *g_instance = nullptr;
} // namespace

FileTransferManager *FileTransferManager::instance()
{
    {
        QReadLocker locker(&g_lock);
        if (g_instance)
            return g_instance;
    }
    QWriteLocker locker(&g_lock);
    if (!g_instance) {
        g_instance = new FileTransferManager;
        if (QCoreApplication *app = QCoreApplication::instance())
            g_instance->moveToThread(app->thread());
    }
    return g_instance;
}

void FileTransferManager::release()
{
    Journal::record("FileTransferManager.release");
    QWriteLocker locker(&g_lock);
    if (g_instance && g_instance->thread() != QThread::currentThread())
        g_instance->deleteLater();
    else
        delete g_instance;
    g_instance = nullptr;
}
