/*
 * A popup saying that a lesson's study report is ready, with an empty title in the quotes when
 * there is no lesson.
 */
#include "alertpanel/classstudyreportnotice.h"

#include "journal.h"

ClassStudyReportNotice::ClassStudyReportNotice(
    const QSharedPointer<VunEngine::SnapshotLesson> &lesson, QWidget *parent)
    : PopupNotice(parent)
    , m_lesson(lesson)
{
    Journal::record("ClassStudyReportNotice.create", { lesson ? lesson->lessonId : 0 });
}

QString ClassStudyReportNotice::title() const
{
    return tr("Study report");
}

QString ClassStudyReportNotice::text() const
{
    return tr("The study report of \"%1\" is ready.").arg(m_lesson ? m_lesson->title : QString());
}

// Nothing to open: the click only closes the notice, which the base class does.
void ClassStudyReportNotice::contentClicked() { }
