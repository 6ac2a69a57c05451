#pragma once
// talkengine: the chat engine. A singleton living on the application's thread; init,
// requestData and the getters may be called from any thread. Its signals reach receivers
// on other threads queued.
//
// For tests the unread count is set directly (setUnreadMessageCount emits updateSessions, as
// the server's answer would); offline, requestData answers with the demo's unread messages:
// one in each of demoConversations(), until they are read.

#include "sharedengine.h"

#include <QAtomicInt>
#include <QJsonObject>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <vector>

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
    // The user has seen the conversations (the chat page was opened): they are read, and the
    // answers from now on count none unread. The count changes later, as the server's
    // answer would arrive.
    void markAllRead();
    // The offline demo's conversations, one line each ("who: last message").
    static QStringList demoConversations();

    // Shared cloud-disk files. `bodyText` is the shared file's JSON body, `extra` the
    // message's extra; offline each call is only journalled (with the calling thread).
    // One message to one chat.
    void sendCloudFile(const ClusterID &to, int addTime, const QString &bodyText,
                       const QString &extra);
    // One picture message to several chats.
    void sendCloudImage(const std::vector<ClusterID> &to, int addTime, const QString &bodyText,
                        const QString &extra, const QString &thumbnail);
    // The thumbnail text of a shared picture: the description's "thumbnail" offline.
    QString cloudImageThumbnail(const QJsonObject &description);

    // Sends the picture in the local file `file` into the chat `target`.
    void sendImageFile(const ClusterID &target, const QUrl &file);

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
