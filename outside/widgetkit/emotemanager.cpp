/*
 * Creates the shared manager on first use and deletes it on release, after which pointers from
 * instance() dangle and the next call makes a new one.
 */
#include "widgetkit/emotemanager.h"

#include "journal.h"

#include <QReadWriteLock>
#include <QWriteLocker>

namespace {
QReadWriteLock g_lock;
EmoteManager *g_instance = nullptr;
} // namespace

EmoteManager *EmoteManager::instance()
{
    // A write lock even for a plain lookup, because the call may have to create the object.
    QWriteLocker locker(&g_lock);
    if (!g_instance)
        g_instance = new EmoteManager;
    return g_instance;
}

void EmoteManager::release()
{
    Journal::record("EmoteManager.release");
    QWriteLocker locker(&g_lock);
    delete g_instance;
    g_instance = nullptr;
}
