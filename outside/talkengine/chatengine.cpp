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

void ChatEngine::sendImageFile(const ClusterID &target, const QUrl &file)
{
    Journal::record("ChatEngine.sendImageFile",
                    { QVariant::fromValue<qulonglong>(target.id), target.type, file.toString() });
}

} // namespace VunEngine
