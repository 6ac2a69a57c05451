#pragma once
// peopleengine: the contacts engine. A singleton living on the application's thread; init,
// requestData and the look-ups may be called from any thread.
//
// requestCreateCluster stands for the server's round trip: createClusterFinished follows,
// queued, with the new cluster's id.
//
// The records are the offline store: tests and the offline demo add them (addClusterInfo)
// and mark the chats whose records are still being synchronised (setWaitingSync); offline,
// requestData answers with the demo's contacts.

#include "peopleengine/userinfo.h"
#include "sharedengine.h"

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QSharedPointer>
#include <memory>

namespace VunEngine {

class ContactsEngine : public QObject
{
    Q_OBJECT

public:
    static ContactsEngine *instance();
    static void release();

    void init();
    void requestData();
    void requestCreateCluster(const ClusterID &id);

    // The record of a person by number (a chat target of type 1); null when unknown.
    QSharedPointer<ClusterInfo> findClusterInfoById(quint64 uid) const;
    // The record of a chat target; null when unknown. `fetch` true would ask the server for
    // an unknown record; offline nothing is fetched.
    QSharedPointer<ClusterInfo> findClusterInfo(const ClusterID &id, bool fetch) const;
    // Whether the record of that chat is still being synchronised from the server.
    bool isWaitingSync(const ClusterID &id) const;
    // A person's record by number (from the person's chat record); null when unknown.
    // `fetch` true would ask the server for an unknown person; offline nothing is fetched.
    std::shared_ptr<UserInfo> findUserInfo(quint64 uid, bool fetch) const;
    // Every record of the offline store, ordered by name.
    QList<QSharedPointer<ClusterInfo>> allClusterInfos() const;

    // The offline store. A record replaces the one with the same id.
    void addClusterInfo(const QSharedPointer<ClusterInfo> &info);
    void removeClusterInfo(const ClusterID &id);
    void clearClusterInfos();
    void setWaitingSync(const ClusterID &id, bool waiting);

signals:
    void createClusterFinished(VunEngine::ClusterID id);

private:
    ContactsEngine();

    mutable QMutex m_mutex;
    QHash<QString, QSharedPointer<ClusterInfo>> m_records;
    QSet<QString> m_waiting;
};

} // namespace VunEngine
