#pragma once
// coursepanel: the courses module's page, the meeting list and the meeting-notes window.

#include "coursepanel/classifiedmeetinglist.h"
#include "coursepanel/meetingnotelistwidget.h"

#include <QWidget>

class CourseMainWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CourseMainWidget(QWidget *parent = nullptr);
};
