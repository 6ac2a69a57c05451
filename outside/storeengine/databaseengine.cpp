/*
 * Keeps the current user's id in one process-wide atomic: initForUser sets it, release puts it
 * back to 0, and currentUser reads it without a lock.
 */
#include "journal.h"
#include "storeengine.h"

#include <QAtomicInteger>

namespace {
QAtomicInteger<quint64> g_user;
}

namespace VunEngine {

void DataBaseEngine::initForUser(quint64 uid)
{
    Journal::record("DataBaseEngine.initForUser", { uid });
    g_user.storeRelease(uid);
}

void DataBaseEngine::release()
{
    Journal::record("DataBaseEngine.release");
    g_user.storeRelease(0);
}

quint64 DataBaseEngine::currentUser()
{
    return g_user.loadAcquire();
}

} // namespace VunEngine
