#pragma once

#include "alertpanel/popupnotice.h"
#include "lessonengine.h"

#include <QSharedPointer>

// A lesson is about to start (type 0) or has changed (any other type). A click enters the
// lesson's classroom (startClass). While shown, the notice is the one ClassNoticeManager
// knows for the lesson's classroom.
class ClassNoticeWidget : public PopupNotice
{
    Q_OBJECT

public:
    ClassNoticeWidget(int type, const QSharedPointer<VunEngine::SnapshotLesson> &lesson,
                      QWidget *parent = nullptr);
    ~ClassNoticeWidget() override;

    int type() const { return m_type; }
    QSharedPointer<VunEngine::SnapshotLesson> lesson() const { return m_lesson; }
    // The lesson changed again while the notice is shown.
    void updateLesson(int type, const QSharedPointer<VunEngine::SnapshotLesson> &lesson);

signals:
    void startClass(QSharedPointer<VunEngine::SnapshotLesson> lesson);

protected:
    QString title() const override;
    QString text() const override;
    void contentClicked() override;

private:
    int m_type;
    QSharedPointer<VunEngine::SnapshotLesson> m_lesson;
    quint64 m_classroomId;
};
