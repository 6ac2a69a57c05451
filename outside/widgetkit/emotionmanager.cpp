#include "widgetkit/emotionmanager.h"

#include "journal.h"

#include <QMutexLocker>
#include <QtConcurrent>

EmotionManager &EmotionManager::instance()
{
    static EmotionManager manager;
    return manager;
}

void EmotionManager::init()
{
    Journal::record("EmotionManager.init");
    QMutexLocker locker(&m_mutex);
    m_initialized = true;
}

QFuture<void> EmotionManager::requestPackages()
{
    Journal::record("EmotionManager.requestPackages");
    // The offline service has no packages of the user's own: the request ends at once.
    return QtConcurrent::run([] {});
}

bool EmotionManager::isInitialized() const
{
    QMutexLocker locker(&m_mutex);
    return m_initialized;
}
