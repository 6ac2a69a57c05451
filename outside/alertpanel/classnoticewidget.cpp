/*
 * A popup about one lesson that can be updated in place while it is open. It registers with the
 * manager under its classroom id, through which later changes come back to updateLesson(), and a
 * click hands the lesson on by signal.
 */
#include "alertpanel/classnoticewidget.h"

#include "alertpanel/classnoticemanager.h"
#include "journal.h"

ClassNoticeWidget::ClassNoticeWidget(int type,
                                     const QSharedPointer<VunEngine::SnapshotLesson> &lesson,
                                     QWidget *parent)
    : PopupNotice(parent)
    , m_type(type)
    , m_lesson(lesson)
    , m_classroomId(lesson ? lesson->classroomId : 0)
{
    Journal::record("ClassNoticeWidget.create", { type, m_classroomId });
    ClassNoticeManager::instance()->attach(m_classroomId, this);
}

ClassNoticeWidget::~ClassNoticeWidget()
{
    // The id is fixed at construction, so this is the key attach() used even if updateLesson() has
    // since swapped the lesson.
    ClassNoticeManager::instance()->detach(m_classroomId, this);
}

void ClassNoticeWidget::updateLesson(int type,
                                     const QSharedPointer<VunEngine::SnapshotLesson> &lesson)
{
    Journal::record("ClassNoticeWidget.updateLesson", { type, m_classroomId });
    m_type = type;
    // A null lesson changes only the type, and the text keeps describing the lesson already held.
    if (lesson)
        m_lesson = lesson;
    refreshContent();
}

QString ClassNoticeWidget::title() const
{
    return m_type == 0 ? tr("Lesson about to start") : tr("Lesson changed");
}

QString ClassNoticeWidget::text() const
{
    if (!m_lesson)
        return QString();
    const QString when = m_lesson->startTime.isValid()
        ? m_lesson->startTime.toString(QStringLiteral("HH:mm"))
        : QString();
    return tr("\"%1\" %2. Click to enter the classroom.").arg(m_lesson->title, when);
}

void ClassNoticeWidget::contentClicked()
{
    emit startClass(m_lesson);
}
