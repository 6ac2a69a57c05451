/*
 * Makes the five module pages once, as children of the stack, and switches between them; the order
 * of the addWidget() calls decides each page's index.
 */
#include "imstackedwidget.h"

#include "chatpanel.h"
#include "coursepanel.h"
#include "pages/imclouddisktabwidget.h"
#include "pages/meetingmainwidget.h"
#include "peoplepanel.h"
#include "webparts.h"

ImStackedWidget::ImStackedWidget(QWidget *parent)
    : QStackedWidget(parent)
    , courseWidget(new CourseMainWidget(this))
    , messageWidget(new MessageMainWidget(this))
    , contactWidget(new ContactMainWidget(this))
    , cloudDiskWidget(new ImCloudDiskTabWidget(this))
    , meetingWidget(new MeetingMainWidget(this))
{
    setObjectName("imStackedWidget");
    courseWidget->setHomeworkListMaker(
        [](QWidget *parent, const QString &courseId, const QString &role) -> QWidget * {
            // Asked again for each list, so the web makers may be registered after this stack is
            // built.
            const WebParts *parts = webParts();
            return parts ? parts->makeHomeworkList(parent, courseId, role) : nullptr;
        });
    addWidget(meetingWidget);
    addWidget(cloudDiskWidget);
    addWidget(messageWidget);
    addWidget(contactWidget);
    addWidget(courseWidget);
}

void ImStackedWidget::setSubmodule(int i)
{
    setCurrentIndex(i);
    // A page counts as visible only while its window is shown too; choosing page 1 again loads it
    // again.
    if (cloudDiskWidget->isVisible())
        cloudDiskWidget->loadCloudDisk();
}
