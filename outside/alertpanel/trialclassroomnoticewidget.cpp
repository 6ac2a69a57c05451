/*
 * A popup inviting the user to a trial meeting, built from the host, title and start time it was
 * given.
 */
#include "alertpanel/trialclassroomnoticewidget.h"

#include "journal.h"

TrialClassroomNoticeWidget::TrialClassroomNoticeWidget(const FreeMeetingNoticeInfo &info,
                                                       QWidget *parent)
    : PopupNotice(parent)
    , m_info(info)
{
    Journal::record("TrialClassroomNoticeWidget.create", { info.meetingId, info.title });
}

QString TrialClassroomNoticeWidget::title() const
{
    return tr("Trial meeting");
}

QString TrialClassroomNoticeWidget::text() const
{
    const QString when = m_info.startTime.isValid()
        ? m_info.startTime.toString(QStringLiteral("yyyy-MM-dd HH:mm"))
        : QString();
    // The texts are filled in together, so a "%2" inside a host name stays as it is. Without a
    // valid start time, trimmed() removes the space left at the end.
    return tr("%1 invites you to \"%2\" %3").arg(m_info.hostName, m_info.title, when).trimmed();
}

// The click only closes the notice, through the base class.
void TrialClassroomNoticeWidget::contentClicked() { }
