/*
 * Tracks, per classroom id, whether a notice was announced and which widget shows it. Widgets
 * attach on construction and detach on destruction, while lesson changes go through the map to the
 * widget open for that classroom. The single manager is created on first use and lives until
 * release().
 */
#include "alertpanel/classnoticemanager.h"

#include "alertpanel/classnoticewidget.h"
#include "journal.h"

namespace {
ClassNoticeManager *g_instance = nullptr;
}

ClassNoticeManager *ClassNoticeManager::instance()
{
    if (!g_instance)
        g_instance = new ClassNoticeManager;
    return g_instance;
}

void ClassNoticeManager::release()
{
    delete g_instance;
    g_instance = nullptr;
}

bool ClassNoticeManager::isExistTheNotice(quint64 classroomId) const
{
    return m_classrooms.contains(classroomId);
}

void ClassNoticeManager::addClassNotice(quint64 classroomId)
{
    Journal::record("ClassNoticeManager.addClassNotice", { classroomId });
    m_classrooms.insert(classroomId);
}

void ClassNoticeManager::classTypeAndDataChange(
    int type, const QSharedPointer<VunEngine::SnapshotLesson> &lesson)
{
    const quint64 classroomId = lesson ? lesson->classroomId : 0;
    Journal::record("ClassNoticeManager.classTypeAndDataChange", { type, classroomId });
    if (ClassNoticeWidget *notice = m_notices.value(classroomId))
        notice->updateLesson(type, lesson);
}

void ClassNoticeManager::attach(quint64 classroomId, ClassNoticeWidget *notice)
{
    m_notices.insert(classroomId, notice);
}

void ClassNoticeManager::detach(quint64 classroomId, ClassNoticeWidget *notice)
{
    // A later notice for the same classroom replaces the map entry, so when the older widget goes
    // its pointer no longer matches and the newer one stays registered.
    if (m_notices.value(classroomId) != notice)
        return;
    m_notices.remove(classroomId);
    m_classrooms.remove(classroomId);
}
