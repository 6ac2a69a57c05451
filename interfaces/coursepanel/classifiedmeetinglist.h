#pragma once
// coursepanel: a list of the user's meetings, those whose status the filter names, grouped
// in the filter's order. GUI thread.
//
// Offline the list holds the demo's meetings; tests set their own with setMeetings. With
// setShowCreateOnEmpty(true) an empty list offers a create link ("createLink") that emits
// signalCreateMeeting; creating is the caller's work. A meeting clicked shows a stand-in
// notice naming it: its meeting room is the service's.

#include "lessonengine.h"

#include <QDateTime>
#include <QList>
#include <QVector>
#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;

class ClassifiedMeetingList : public QWidget
{
    Q_OBJECT

public:
    struct Meeting
    {
        QString title;
        QString serialNumber;
        QDateTime startTime;
        VunEngine::LessonStatus status = VunEngine::LessonStatus::NotStarted;
    };

    explicit ClassifiedMeetingList(QWidget *parent = nullptr);

    void setShowCreateOnEmpty(bool show);
    bool showCreateOnEmpty() const { return m_showCreateOnEmpty; }
    void setMeetingFilter(const QVector<VunEngine::LessonStatus> &filter);
    QVector<VunEngine::LessonStatus> meetingFilter() const { return m_filter; }

    // Replaces every meeting the list knows of (the demo's at first).
    void setMeetings(const QList<Meeting> &meetings);
    // What the list shows, in order.
    QList<Meeting> shownMeetings() const;

signals:
    void signalCreateMeeting();

private:
    void refresh();

    QList<Meeting> m_meetings;
    QVector<VunEngine::LessonStatus> m_filter;
    bool m_showCreateOnEmpty = false;
    QStackedWidget *m_stack;
    QListWidget *m_list;
    QLabel *m_emptyLabel;
    QPushButton *m_createLink;
};
