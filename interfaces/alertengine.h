#pragma once
// alertengine: the notice engine. A singleton living on the application's thread; init,
// requestData and the getters may be called from any thread.
//
// For tests the counts are set directly; each setter emits the signal the server's answer
// would. Offline, requestData answers with the demo's unread notices: the friend requests of
// demoFriendRequests(), until they are read.

#include <QAtomicInt>
#include <QObject>
#include <QStringList>

namespace VunEngine {

class NoticeEngine : public QObject
{
    Q_OBJECT

public:
    static NoticeEngine *instance();
    static void release();

    void init();
    void requestData();
    int getUnreadNoticeCount() const;
    bool hasUnreadGroupNotice() const;
    // The user opened the notice centre.
    void noticeCenterShown();

    void setUnreadNoticeCount(int count); // emits updateUnreadNoticeCount
    // The user has seen the notices (the notice centre was opened): they are read, and the
    // answers from now on count none unread. The counts change later, as the server's
    // answer would arrive.
    void markAllRead();
    void setUnreadGroupNotice(bool unread); // emits signalUnreadGroupNoticeChange
    // The offline demo's friend requests, one line each.
    static QStringList demoFriendRequests();

signals:
    void updateUnreadNoticeCount();
    void signalUnreadGroupNoticeChange();

private:
    NoticeEngine();
    QAtomicInt m_unread;
    QAtomicInt m_groupUnread;
    QAtomicInt m_demoRead;
};

} // namespace VunEngine
