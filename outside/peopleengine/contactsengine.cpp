/*
 * Stores contact records under the text form of their id and answers lookups from that store.
 * requestData fills it with demo contacts, and requests answer through the event loop, after the
 * call has returned. One mutex guards the records and the set of ids waiting for sync, so lookups
 * may come from other threads.
 */
#include "journal.h"
#include "peopleengine.h"
#include "standinsingleton.h"

#include <QTimer>
#include <algorithm>

namespace VunEngine {

ContactsEngine::ContactsEngine()
{
    // Queued signals carry copies of their arguments, which Qt can make just for registered types.
    qRegisterMetaType<VunEngine::ClusterID>();
}

ContactsEngine *ContactsEngine::instance()
{
    return StandInSingleton<ContactsEngine>::instance([] { return new ContactsEngine; });
}

void ContactsEngine::release()
{
    StandInSingleton<ContactsEngine>::release("ContactsEngine.release");
}

void ContactsEngine::init()
{
    Journal::record("ContactsEngine.init");
}

void ContactsEngine::requestData()
{
    Journal::record("ContactsEngine.requestData");
    // The offline demo's contacts, answered as the server would.
    QMetaObject::invokeMethod(
        this,
        [this] {
            const QList<QPair<quint64, QString>> demo = {
                { 20001, QStringLiteral("Ada Brooks") },  { 20002, QStringLiteral("Chen Wei") },
                { 20003, QStringLiteral("María López") }, { 20004, QStringLiteral("Tom Harris") },
                { 20005, QStringLiteral("Yuki Sato") },
            };
            // The second id part is 1, as in findClusterInfoById, so these contacts can be found
            // by number alone.
            for (const auto &contact : demo)
                addClusterInfo(QSharedPointer<ClusterInfo>::create(ClusterID(contact.first, 1),
                                                                   contact.second));
        },
        Qt::QueuedConnection);
}

void ContactsEngine::requestCreateCluster(const ClusterID &id)
{
    Journal::record("ContactsEngine.requestCreateCluster", { id.toString() });
    // Queued and with the id copied, so the caller can still connect to the signal after asking.
    QMetaObject::invokeMethod(
        this, [this, id] { emit createClusterFinished(id); }, Qt::QueuedConnection);
}

} // namespace VunEngine

namespace VunEngine {

QSharedPointer<ClusterInfo> ContactsEngine::findClusterInfoById(quint64 uid) const
{
    return findClusterInfo(ClusterID(uid, 1), false);
}

// Gives a null pointer for an unknown id. The unnamed flag has no effect: nothing is fetched here.
QSharedPointer<ClusterInfo> ContactsEngine::findClusterInfo(const ClusterID &id, bool) const
{
    QMutexLocker locker(&m_mutex);
    return m_records.value(id.toString());
}

bool ContactsEngine::isWaitingSync(const ClusterID &id) const
{
    QMutexLocker locker(&m_mutex);
    return m_waiting.contains(id.toString());
}

QList<QSharedPointer<ClusterInfo>> ContactsEngine::allClusterInfos() const
{
    QList<QSharedPointer<ClusterInfo>> infos;
    {
        QMutexLocker locker(&m_mutex);
        infos = m_records.values();
    }
    // Sorts after the lock is released, since the list is a copy; other threads need not wait for
    // the name comparisons.
    std::sort(infos.begin(), infos.end(), [](const auto &a, const auto &b) {
        return QString::localeAwareCompare(a->name(), b->name()) < 0;
    });
    return infos;
}

void ContactsEngine::addClusterInfo(const QSharedPointer<ClusterInfo> &info)
{
    // Null records are kept out, which lets allClusterInfos and findUserInfo use an entry's name
    // without testing for null contents.
    if (!info)
        return;
    QMutexLocker locker(&m_mutex);
    m_records.insert(info->id().toString(), info);
}

void ContactsEngine::removeClusterInfo(const ClusterID &id)
{
    QMutexLocker locker(&m_mutex);
    m_records.remove(id.toString());
}

void ContactsEngine::clearClusterInfos()
{
    QMutexLocker locker(&m_mutex);
    m_records.clear();
    m_waiting.clear();
}

void ContactsEngine::setWaitingSync(const ClusterID &id, bool waiting)
{
    QMutexLocker locker(&m_mutex);
    if (waiting)
        m_waiting.insert(id.toString());
    else
        m_waiting.remove(id.toString());
}

} // namespace VunEngine

namespace VunEngine {

// Builds a new UserInfo on each call from the name stored at that moment, or gives null for an
// unknown uid. The fetch flag is just journalled.
std::shared_ptr<UserInfo> ContactsEngine::findUserInfo(quint64 uid, bool fetch) const
{
    Journal::record("ContactsEngine.findUserInfo", { uid, fetch });
    const QSharedPointer<ClusterInfo> person = findClusterInfoById(uid);
    if (!person)
        return nullptr;
    return std::make_shared<UserInfo>(uid, person->name());
}

} // namespace VunEngine
