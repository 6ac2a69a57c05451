#pragma once
// The invitation to a public lesson that has just been created: shows the lesson and lets
// the user pass the invitation on. A modal dialog; GUI thread.

#include "lessonengine.h"

#include <QDialog>

class MeetingJoinDialog : public QDialog
{
    Q_OBJECT

public:
    MeetingJoinDialog(qulonglong schoolId, qulonglong courseId,
                      const VunEngine::LessonInfo &lessonInfo, bool autoJoin, QWidget *parent);

    int exec() override;
};
