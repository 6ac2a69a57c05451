/*
 * Answers chat requests from local state: requestData and markAllRead each queue a call to
 * setUnreadMessageCount, which stores the count and emits updateSessions. The answer therefore
 * comes after the request has returned, once the engine's thread runs its event loop.
 */
#include "journal.h"
#include "standinsingleton.h"
#include "talkengine.h"

namespace {
const int kDemoUnreadMessages = 3;
} // namespace

namespace VunEngine {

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
    // The offline demo's chat list: a few unread messages, answered as the server would.
    QMetaObject::invokeMethod(
        this, [this] { setUnreadMessageCount(m_demoRead.loadAcquire() ? 0 : kDemoUnreadMessages); },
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
