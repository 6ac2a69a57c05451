#include "coursepanel.h"
#include "journal.h"
#include "standinpage.h"

CourseMainWidget::CourseMainWidget(QWidget *parent)
    : QWidget(parent)
{
    Journal::record("CourseMainWidget.create");
    layOutStandInPage(this, "CourseMainWidget", tr("Courses"), tr("Lessons you teach or attend."));
}
