#include "journal.h"
#include "talkengine.h"

#include <QCoreApplication>
#include <QReadWriteLock>
#include <QThread>

namespace {
const int kDemoUnreadMessages = 3;
QReadWriteLock g_lock;
VunEngine::ChatEngine *g_instance = nullptr;
} // namespace

namespace VunEngine {

ChatEngine::ChatEngine()
{
    // The engine may first be asked for on a pool thread; it still belongs to the
    // application's thread, where its receivers live and where it is released.
    if (QCoreApplication *app = QCoreApplication::instance())
        moveToThread(app->thread());
}

ChatEngine *ChatEngine::instance()
{
    {
        QReadLocker locker(&g_lock);
        if (g_instance)
            return g_instance;
    }
    QWriteLocker locker(&g_lock);
    if (!g_instance)
        g_instance = new ChatEngine;
    return g_instance;
}

void ChatEngine::release()
{
    Journal::record("ChatEngine.release");
    QWriteLocker locker(&g_lock);
    if (g_instance && g_instance->thread() != QThread::currentThread())
        g_instance->deleteLater();
    else
        delete g_instance;
    g_instance = nullptr;
}

void ChatEngine::init()
{
    Journal::record("ChatEngine.init");
}

void ChatEngine::requestData()
{
    Journal::record("ChatEngine.requestData");
    // The offline demo's chat list: a few unread messages, answered as the server would.
    QMetaObject::invokeMethod(
        this, [this] { setUnreadMessageCount(kDemoUnreadMessages); }, Qt::QueuedConnection);
}

int ChatEngine::getUnreadMessageCount() const
{
    return m_unread.loadAcquire();
}

void ChatEngine::setUnreadMessageCount(int count)
{
    m_unread.storeRelease(count);
    emit updateSessions();
}

} // namespace VunEngine
