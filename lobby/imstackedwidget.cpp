/*
 * Creates the five module pages once, in the constructor, and shows one of them by its index.
 */
#include "imstackedwidget.h"

#include "chatpanel.h"
#include "coursepanel.h"
#include "pages/imclouddisktabwidget.h"
#include "pages/meetingmainwidget.h"
#include "peoplepanel.h"

ImStackedWidget::ImStackedWidget(QWidget *parent)
    : QStackedWidget(parent)
    , courseWidget(new CourseMainWidget(this))
    , messageWidget(new MessageMainWidget(this))
    , contactWidget(new ContactMainWidget(this))
    , cloudDiskWidget(new ImCloudDiskTabWidget(this))
    , meetingWidget(new MeetingMainWidget(this))
{
    setObjectName("imStackedWidget");
    // The order of insertion gives the page indexes and must match submoduleIndex in LeftBar:
    // messageWidget, added third, is index 2, "chat".
    addWidget(meetingWidget);
    addWidget(cloudDiskWidget);
    addWidget(messageWidget);
    addWidget(contactWidget);
    addWidget(courseWidget);
}

void ImStackedWidget::setSubmodule(int i)
{
    setCurrentIndex(i);
    // isVisible() is false while a parent is hidden, so selecting the page in a hidden main window
    // loads nothing.
    if (cloudDiskWidget->isVisible())
        cloudDiskWidget->loadCloudDisk();
}
