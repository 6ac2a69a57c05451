#include "journal.h"
#include "standinsingleton.h"
#include "talkengine.h"

namespace VunEngine {

QStringList ChatEngine::demoConversations()
{
    return { tr("Grade 8 parents: The evening starts at nine in the hall."),
             tr("Robin: I have uploaded my homework."),
             tr("Science department: Planning moves to Sunday, 14:30.") };
}

ChatEngine::ChatEngine() = default;

ChatEngine *ChatEngine::instance()
{
    return StandInSingleton<ChatEngine>::instance([] { return new ChatEngine; });
}

void ChatEngine::release()
{
    StandInSingleton<ChatEngine>::release("ChatEngine.release");
}

void ChatEngine::init()
{
    Journal::record("ChatEngine.init");
}

void ChatEngine::requestData()
{
    Journal::record("ChatEngine.requestData");
    // The offline demo's chat list: one unread message per conversation, answered as the
    // server would.
    QMetaObject::invokeMethod(
        this,
        [this] {
            setUnreadMessageCount(m_demoRead.loadAcquire() ? 0 : int(demoConversations().size()));
        },
        Qt::QueuedConnection);
}

void ChatEngine::markAllRead()
{
    Journal::record("ChatEngine.markAllRead");
    // Set before the call is queued, so a requestData answer that runs later reads the flag and
    // reports 0 instead of 3.
    m_demoRead.storeRelease(1);
    QMetaObject::invokeMethod(
        this, [this] { setUnreadMessageCount(0); }, Qt::QueuedConnection);
}

int ChatEngine::getUnreadMessageCount() const
{
    return m_unread.loadAcquire();
}

void ChatEngine::setUnreadMessageCount(int count)
{
    // Stored before the signal, so a directly connected slot that calls getUnreadMessageCount
    // already reads the new value.
    m_unread.storeRelease(count);
    emit updateSessions();
}

void ChatEngine::sendImageFile(const ClusterID &target, const QUrl &file)
{
    Journal::record("ChatEngine.sendImageFile",
                    { QVariant::fromValue<qulonglong>(target.id), target.type, file.toString() });
}

} // namespace VunEngine
