#pragma once
// coursepanel: the courses module's page.

#include <QWidget>

class CourseMainWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CourseMainWidget(QWidget *parent = nullptr);
};
