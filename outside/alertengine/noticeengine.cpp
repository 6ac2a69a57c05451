#include "alertengine.h"
#include "journal.h"

#include <QCoreApplication>
#include <QReadWriteLock>
#include <QThread>

namespace {
const int kDemoUnreadNotices = 1;
QReadWriteLock g_lock;
VunEngine::NoticeEngine *g_instance = nullptr;
} // namespace

namespace VunEngine {

NoticeEngine::NoticeEngine()
{
    // The engine may first be asked for on a pool thread; it still belongs to the
    // application's thread, where its receivers live and where it is released.
    if (QCoreApplication *app = QCoreApplication::instance())
        moveToThread(app->thread());
}

NoticeEngine *NoticeEngine::instance()
{
    {
        QReadLocker locker(&g_lock);
        if (g_instance)
            return g_instance;
    }
    QWriteLocker locker(&g_lock);
    if (!g_instance)
        g_instance = new NoticeEngine;
    return g_instance;
}

void NoticeEngine::release()
{
    Journal::record("NoticeEngine.release");
    QWriteLocker locker(&g_lock);
    if (g_instance && g_instance->thread() != QThread::currentThread())
        g_instance->deleteLater();
    else
        delete g_instance;
    g_instance = nullptr;
}

void NoticeEngine::init()
{
    Journal::record("NoticeEngine.init");
}

void NoticeEngine::requestData()
{
    Journal::record("NoticeEngine.requestData");
    // The offline demo's notices: one unread friend request, answered as the server would.
    QMetaObject::invokeMethod(
        this, [this] { setUnreadNoticeCount(kDemoUnreadNotices); }, Qt::QueuedConnection);
}

int NoticeEngine::getUnreadNoticeCount() const
{
    return m_unread.loadAcquire();
}

bool NoticeEngine::hasUnreadGroupNotice() const
{
    return m_groupUnread.loadAcquire() != 0;
}

void NoticeEngine::noticeCenterShown()
{
    Journal::record("NoticeEngine.noticeCenterShown");
}

void NoticeEngine::setUnreadNoticeCount(int count)
{
    m_unread.storeRelease(count);
    emit updateUnreadNoticeCount();
}

void NoticeEngine::setUnreadGroupNotice(bool unread)
{
    m_groupUnread.storeRelease(unread ? 1 : 0);
    emit signalUnreadGroupNoticeChange();
}

} // namespace VunEngine
