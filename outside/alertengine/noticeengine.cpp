#include "alertengine.h"
#include "journal.h"
#include "standinsingleton.h"

namespace VunEngine {

QStringList NoticeEngine::demoFriendRequests()
{
    return { tr("Robin (Class 8B) asks to be your friend.") };
}

NoticeEngine::NoticeEngine() = default;

NoticeEngine *NoticeEngine::instance()
{
    return StandInSingleton<NoticeEngine>::instance([] { return new NoticeEngine; });
}

void NoticeEngine::release()
{
    StandInSingleton<NoticeEngine>::release("NoticeEngine.release");
}

void NoticeEngine::init()
{
    Journal::record("NoticeEngine.init");
}

void NoticeEngine::requestData()
{
    Journal::record("NoticeEngine.requestData");
    // The offline demo's notices: its friend requests, answered as the server would.
    QMetaObject::invokeMethod(
        this,
        [this] {
            setUnreadNoticeCount(m_demoRead.loadAcquire() ? 0 : int(demoFriendRequests().size()));
        },
        Qt::QueuedConnection);
}

void NoticeEngine::markAllRead()
{
    Journal::record("NoticeEngine.markAllRead");
    // Set at once, outside the queued call: a requestData answer still waiting in the queue reads
    // it when it runs and gives 0 instead of 1.
    m_demoRead.storeRelease(1);
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Values already clear are not set again, so a repeated call emits nothing.
            if (getUnreadNoticeCount() != 0)
                setUnreadNoticeCount(0);
            if (hasUnreadGroupNotice())
                setUnreadGroupNotice(false);
        },
        Qt::QueuedConnection);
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
    // Stored before the signal, so a slot that reads the count gets the new one.
    m_unread.storeRelease(count);
    emit updateUnreadNoticeCount();
}

void NoticeEngine::setUnreadGroupNotice(bool unread)
{
    m_groupUnread.storeRelease(unread ? 1 : 0);
    emit signalUnreadGroupNoticeChange();
}

} // namespace VunEngine
