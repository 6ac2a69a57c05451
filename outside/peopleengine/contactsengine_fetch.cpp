/*
 * Simulates fetching contacts from a server: records set aside beforehand move into the normal
 * store when a worker thread "fetches" them.
 */
#include "journal.h"
#include "peopleengine.h"

#include <QStringList>
#include <QThread>

namespace VunEngine {

void ContactsEngine::addFetchableClusterInfo(const QSharedPointer<ClusterInfo> &info)
{
    if (!info)
        return;
    QMutexLocker locker(&m_mutex);
    m_fetchable.insert(info->id().id, info);
}

void ContactsEngine::requestClusterInfos(const std::vector<ClusterID> &ids,
                                         ClusterInfosCallback done)
{
    QStringList names;
    for (const ClusterID &id : ids)
        names << id.toString();
    Journal::record("ContactsEngine.requestClusterInfos", { names });
    // The server's answer comes on a network thread, not on the caller's.
    QThread *fetch = QThread::create([this, ids, done] {
        std::vector<ClusterID> known;
        for (const ClusterID &id : ids) {
            QSharedPointer<ClusterInfo> info;
            {
                QMutexLocker locker(&m_mutex);
                // Taken out, so a record is delivered once. The lock ends before addClusterInfo,
                // which locks the same mutex.
                info = m_fetchable.take(id.id);
            }
            if (info)
                addClusterInfo(info);
            // Looks in the store rather than at info, so ids known before this request are
            // reported too; unknown ones are left out.
            if (findClusterInfoById(id.id))
                known.push_back(id);
        }
        Journal::record("ContactsEngine.clusterInfosFetched",
                        { qulonglong(quintptr(QThread::currentThread())) });
        // Runs on the fetch thread, so the callback must switch threads itself before touching
        // widgets.
        if (done)
            done(known);
    });
    QObject::connect(fetch, &QThread::finished, fetch, &QObject::deleteLater);
    fetch->start();
}

} // namespace VunEngine
