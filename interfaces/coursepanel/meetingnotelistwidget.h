#pragma once
// coursepanel: the meeting-notes window, a window of its own (Qt::Window) over its parent
// that lists the notes of past meetings. Deletes itself when closed. GUI thread.

#include <QWidget>

class MeetingNoteListWidget : public QWidget
{
    Q_OBJECT

public:
    explicit MeetingNoteListWidget(QWidget *parent = nullptr);
};
