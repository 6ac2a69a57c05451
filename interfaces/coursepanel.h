#pragma once
// coursepanel: the courses module's page, the meeting list and the meeting-notes window.

#include "coursepanel/classifiedmeetinglist.h"
#include "coursepanel/meetingnotelistwidget.h"

#include <QWidget>
#include <functional>

// The courses page. Its Homework button opens the demo course's homework list, which the
// page's owner makes (a web page: the shell makes it through its web library), in the
// signed-in account's role.
class CourseMainWidget : public QWidget
{
    Q_OBJECT

public:
    // Makes the homework list of course `courseId` in `role` as a child of `parent`, loading;
    // null when it cannot be made.
    using HomeworkListMaker
        = std::function<QWidget *(QWidget *parent, const QString &courseId, const QString &role)>;

    explicit CourseMainWidget(QWidget *parent = nullptr);

    // Without a maker the Homework button opens nothing.
    void setHomeworkListMaker(HomeworkListMaker maker);

private:
    HomeworkListMaker homeworkListMaker;
};
