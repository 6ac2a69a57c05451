/*
 * Offers a lazily created singleton that remembers whether player audio was started; start and
 * stop just switch a flag.
 */
#include "journal.h"
#include "mediadevices.h"

#include <QMutex>
#include <QMutexLocker>

namespace {
// Guards both the instance pointer and the running flag, so the methods can be called from
// different threads.
QMutex g_mutex;
VunExternalMediaManager *g_instance = nullptr;
} // namespace

VunExternalMediaManager *VunExternalMediaManager::instance()
{
    QMutexLocker locker(&g_mutex);
    if (!g_instance)
        g_instance = new VunExternalMediaManager;
    return g_instance;
}

// Pointers from instance() are dangling after this; the next instance() call creates a new,
// separate object.
void VunExternalMediaManager::release()
{
    Journal::record("VunExternalMediaManager.release");
    QMutexLocker locker(&g_mutex);
    delete g_instance;
    g_instance = nullptr;
}

void VunExternalMediaManager::startPlayerAudio()
{
    Journal::record("VunExternalMediaManager.startPlayerAudio");
    QMutexLocker locker(&g_mutex);
    m_running = true;
}

void VunExternalMediaManager::stopPlayerAudio()
{
    Journal::record("VunExternalMediaManager.stopPlayerAudio");
    QMutexLocker locker(&g_mutex);
    m_running = false;
}

bool VunExternalMediaManager::isPlayerAudioRunning() const
{
    QMutexLocker locker(&g_mutex);
    return m_running;
}
