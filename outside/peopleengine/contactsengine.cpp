#include "journal.h"
#include "peopleengine.h"

#include <QCoreApplication>
#include <QReadWriteLock>
#include <QThread>
#include <QTimer>

namespace {
QReadWriteLock g_lock;
VunEngine::ContactsEngine *g_instance = nullptr;
} // namespace

namespace VunEngine {

ContactsEngine::ContactsEngine()
{
    // The engine may first be asked for on a pool thread; it still belongs to the
    // application's thread, where its receivers live and where it is released.
    if (QCoreApplication *app = QCoreApplication::instance())
        moveToThread(app->thread());
    qRegisterMetaType<VunEngine::ClusterID>();
}

ContactsEngine *ContactsEngine::instance()
{
    {
        QReadLocker locker(&g_lock);
        if (g_instance)
            return g_instance;
    }
    QWriteLocker locker(&g_lock);
    if (!g_instance)
        g_instance = new ContactsEngine;
    return g_instance;
}

void ContactsEngine::release()
{
    Journal::record("ContactsEngine.release");
    QWriteLocker locker(&g_lock);
    if (g_instance && g_instance->thread() != QThread::currentThread())
        g_instance->deleteLater();
    else
        delete g_instance;
    g_instance = nullptr;
}

void ContactsEngine::init()
{
    Journal::record("ContactsEngine.init");
}

void ContactsEngine::requestData()
{
    Journal::record("ContactsEngine.requestData");
}

void ContactsEngine::requestCreateCluster(const ClusterID &id)
{
    Journal::record("ContactsEngine.requestCreateCluster", { id.toString() });
    QMetaObject::invokeMethod(
        this, [this, id] { emit createClusterFinished(id); }, Qt::QueuedConnection);
}

} // namespace VunEngine

namespace VunEngine {

QSharedPointer<ClusterInfo> ContactsEngine::findClusterInfoById(quint64 uid) const
{
    return findClusterInfo(ClusterID(uid, 1), false);
}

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

void ContactsEngine::addClusterInfo(const QSharedPointer<ClusterInfo> &info)
{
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
