/*
 * Shows a notice that a lesson is ready, with Close as its button. The ids and autoJoin are only
 * written to the journal, and exec() adds its own entry before running the normal dialog loop.
 */
#include "sharedui/meetingjoindialog.h"

#include "journal.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

MeetingJoinDialog::MeetingJoinDialog(qulonglong schoolId, qulonglong courseId,
                                     const VunEngine::LessonInfo &lessonInfo, bool autoJoin,
                                     QWidget *parent)
    : QDialog(parent)
{
    Journal::record("MeetingJoinDialog.create",
                    { schoolId, courseId, lessonInfo.lessonId, autoJoin });
    setWindowTitle(tr("Invite to lesson"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("The lesson \"%1\" is ready.").arg(lessonInfo.title), this));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close has the reject role, so pressing it arrives as rejected and ends exec() with
    // QDialog::Rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

int MeetingJoinDialog::exec()
{
    Journal::record("MeetingJoinDialog.exec");
    return QDialog::exec();
}
