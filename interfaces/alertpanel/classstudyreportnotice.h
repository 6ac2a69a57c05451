/*
 * Gives one lesson's pop-up its wording and click action, while the PopupNotice base handles
 * placing, fading and closing.
 */
#pragma once

#include "alertpanel/popupnotice.h"
#include "lessonengine.h"

#include <QSharedPointer>

// The study report of a lesson is ready.
class ClassStudyReportNotice : public PopupNotice
{
    Q_OBJECT

public:
    explicit ClassStudyReportNotice(const QSharedPointer<VunEngine::SnapshotLesson> &lesson,
                                    QWidget *parent = nullptr);

    QSharedPointer<VunEngine::SnapshotLesson> lesson() const { return m_lesson; }

protected:
    QString title() const override;
    QString text() const override;
    void contentClicked() override;

private:
    // Shared ownership keeps the lesson alive for as long as the notice exists.
    QSharedPointer<VunEngine::SnapshotLesson> m_lesson;
};
