#pragma once

#include "lessonengine.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QSharedPointer>

class ClassNoticeWidget;

// Which classrooms have a lesson notice open, so that a second notice for the same
// classroom updates the open one instead of popping up again. One per process, GUI thread.
class ClassNoticeManager
{
public:
    static ClassNoticeManager *instance();
    static void release();

    bool isExistTheNotice(quint64 classroomId) const;
    void addClassNotice(quint64 classroomId);
    // Hands the changed lesson to the open notice of its classroom.
    void classTypeAndDataChange(int type, const QSharedPointer<VunEngine::SnapshotLesson> &lesson);

private:
    friend class ClassNoticeWidget;
    ClassNoticeManager() = default;
    void attach(quint64 classroomId, ClassNoticeWidget *notice);
    // The notice of that classroom closed.
    void detach(quint64 classroomId, ClassNoticeWidget *notice);

    QSet<quint64> m_classrooms;
    QHash<quint64, QPointer<ClassNoticeWidget>> m_notices;
};
