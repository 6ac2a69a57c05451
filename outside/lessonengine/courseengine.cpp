#include "journal.h"
#include "lessonengine.h"

#include <QCoreApplication>
#include <QReadWriteLock>
#include <QThread>

namespace {
QReadWriteLock g_lock;
VunEngine::CourseEngine *g_instance = nullptr;
} // namespace

namespace VunEngine {

CourseEngine::CourseEngine()
{
    // The engine may first be asked for on a pool thread; it still belongs to the
    // application's thread, where its receivers live and where it is released.
    if (QCoreApplication *app = QCoreApplication::instance())
        moveToThread(app->thread());
    qRegisterMetaType<VunEngine::LessonInfo>();
}

CourseEngine *CourseEngine::instance()
{
    {
        QReadLocker locker(&g_lock);
        if (g_instance)
            return g_instance;
    }
    QWriteLocker locker(&g_lock);
    if (!g_instance)
        g_instance = new CourseEngine;
    return g_instance;
}

void CourseEngine::release()
{
    Journal::record("CourseEngine.release");
    QWriteLocker locker(&g_lock);
    if (g_instance && g_instance->thread() != QThread::currentThread())
        g_instance->deleteLater();
    else
        delete g_instance;
    g_instance = nullptr;
}

void CourseEngine::initForUser(quint64 uid)
{
    Journal::record("CourseEngine.initForUser", { uid });
    CourseEngine *engine = instance();
    QWriteLocker locker(&g_lock);
    engine->m_uid = uid;
}

void CourseEngine::requestData()
{
    Journal::record("CourseEngine.requestData");
}

quint64 CourseEngine::userId() const
{
    QReadLocker locker(&g_lock);
    return m_uid;
}

} // namespace VunEngine
