#pragma once

#include "alertpanel/freemeetingnoticeinfo.h"
#include "lessonengine.h"

#include <QObject>
#include <QSharedPointer>
#include <QString>

// Announces the notices that should pop up. One per process. Tests and the offline demo
// emit its signals directly.
class NoticeCenterObject : public QObject
{
    Q_OBJECT

public:
    static NoticeCenterObject *instance();
    static void release();

signals:
    void popChatMessageNoticeSignal(quint64 id, bool isGroup, QString message);
    void popContactorAddNoticeSignal();
    void popGroupNoticeSignal(quint64 id, bool isGroup, QString text);
    // `type` 0: the lesson is about to start; any other: the lesson has changed.
    void popClassNoticeSignal(int type, QSharedPointer<VunEngine::SnapshotLesson> lesson);
    void popClassStudyReportNoticeSignal(QSharedPointer<VunEngine::SnapshotLesson> lesson);
    void popFreeMeetingNoticeSignal(FreeMeetingNoticeInfo info);

private:
    NoticeCenterObject();
};
