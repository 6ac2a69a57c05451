/*
 * Holds the course engine's current user id behind a read-write lock obtained from the singleton
 * helper, and journals initialisation and data requests.
 */
#include "journal.h"
#include "lessonengine.h"
#include "standinsingleton.h"

namespace VunEngine {

CourseEngine::CourseEngine()
{
    // Registration lets LessonInfo travel in queued signals, which copy their arguments through
    // the meta-type system.
    qRegisterMetaType<VunEngine::LessonInfo>();
}

CourseEngine *CourseEngine::instance()
{
    return StandInSingleton<CourseEngine>::instance([] { return new CourseEngine; });
}

void CourseEngine::release()
{
    StandInSingleton<CourseEngine>::release("CourseEngine.release");
}

void CourseEngine::initForUser(quint64 uid)
{
    Journal::record("CourseEngine.initForUser", { uid });
    CourseEngine *engine = instance();
    QWriteLocker locker(&StandInSingleton<CourseEngine>::lock());
    engine->m_uid = uid;
}

void CourseEngine::requestData()
{
    Journal::record("CourseEngine.requestData");
}

quint64 CourseEngine::userId() const
{
    QReadLocker locker(&StandInSingleton<CourseEngine>::lock());
    return m_uid;
}

} // namespace VunEngine
