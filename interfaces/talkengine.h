#pragma once
// talkengine: the chat engine. A singleton living on the application's thread; init,
// requestData and the getters may be called from any thread. Its signals reach receivers
// on other threads queued.
//
// For tests the unread count is set directly (setUnreadMessageCount emits updateSessions, as
// the server's answer would); offline, requestData answers with the demo's unread messages.

#include "sharedengine.h"

#include <QAtomicInt>
#include <QObject>
#include <QUrl>

namespace VunEngine {

class ChatEngine : public QObject
{
    Q_OBJECT

public:
    static ChatEngine *instance();
    static void release();

    void init();
    void requestData();
    int getUnreadMessageCount() const;
    void setUnreadMessageCount(int count);
    // Sends the picture in the local file `file` into the chat `target`.
    void sendImageFile(const ClusterID &target, const QUrl &file);
    // The user has seen the conversations (the chat page was opened): they are read, and the
    // answers from now on count none unread. The count changes later, as the server's
    // answer would arrive.
    void markAllRead();

signals:
    void deleteSessions();
    void addSessions();
    void updateSessions();
    void clearAllChatMsg();

private:
    ChatEngine();
    QAtomicInt m_unread;
    QAtomicInt m_demoRead;
};

} // namespace VunEngine
