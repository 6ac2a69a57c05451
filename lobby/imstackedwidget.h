#pragma once
// The main window's page stack, one page per module: 0 meeting, 1 cloud disk, 2 chat,
// 3 contacts, 4 courses.

#include <QStackedWidget>

class ContactMainWidget;
class CourseMainWidget;
class ImCloudDiskTabWidget;
class MeetingMainWidget;
class MessageMainWidget;

class ImStackedWidget : public QStackedWidget
{
    Q_OBJECT

public:
    explicit ImStackedWidget(QWidget *parent = nullptr);

public slots:
    // Shows page i; the cloud disk loads when its page becomes the visible one.
    void setSubmodule(int i);

private:
    CourseMainWidget *courseWidget;
    MessageMainWidget *messageWidget;
    ContactMainWidget *contactWidget;
    ImCloudDiskTabWidget *cloudDiskWidget;
    MeetingMainWidget *meetingWidget;
};
