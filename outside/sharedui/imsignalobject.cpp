/*
 * Holds one process-wide signal hub, created on first use. instance() reads the pointer without
 * the lock, then checks it again under the lock so that two threads cannot both create a hub.
 */
#include "sharedui/imsignalobject.h"

#include "journal.h"

#include <QAtomicPointer>
#include <QReadWriteLock>
#include <QWriteLocker>

namespace {

QAtomicPointer<ImSignalObject> g_hub;
QReadWriteLock g_hubLock;

} // namespace

ImSignalObject *ImSignalObject::instance()
{
    ImSignalObject *hub = g_hub.loadAcquire();
    if (hub)
        return hub;
    QWriteLocker locker(&g_hubLock);
    hub = g_hub.loadAcquire();
    if (!hub) {
        hub = new ImSignalObject;
        g_hub.storeRelease(hub);
    }
    return hub;
}

void ImSignalObject::release()
{
    Journal::record(QStringLiteral("ImSignalObject.release"));
    QWriteLocker locker(&g_hubLock);
    // The pointer is cleared before the hub is deleted; a later instance() creates a new one.
    delete g_hub.fetchAndStoreOrdered(nullptr);
}

ImSignalObject::ImSignalObject() = default;

ImSignalObject::~ImSignalObject() = default;
