#include "coursepanel.h"
#include "enginecore/coreengine.h"
#include "journal.h"
#include "standinpage.h"

#include <QPushButton>

namespace {

// The role in which the signed-in account takes part in its courses. The demo's accounts
// carry it in their profile's identity flag: 2 a teacher, anything else a student.
QString signedInRole()
{
    return VunEngine::CoreEngine::instance()->getProfileFlag() == 2 ? QStringLiteral("teacher")
                                                                    : QStringLiteral("student");
}

} // namespace

CourseMainWidget::CourseMainWidget(QWidget *parent)
    : QWidget(parent)
{
    Journal::record("CourseMainWidget.create");
    layOutStandInPage(this, "CourseMainWidget", tr("Courses"), tr("Lessons you teach or attend."));
    // The demo course's homework list, opened on demand: its web view starts the web engine
    // only when it is asked for.
    auto *homework = new QPushButton(tr("Homework"), this);
    homework->setObjectName(QStringLiteral("homeworkButton"));
    homework->setProperty("textButton", true);
    auto *pageLayout = static_cast<QVBoxLayout *>(layout());
    pageLayout->insertWidget(2, homework, 0, Qt::AlignHCenter);
    connect(homework, &QPushButton::clicked, this, [this, homework, pageLayout] {
        Journal::record("CourseMainWidget.openHomework");
        QWidget *list = homeworkListMaker
            ? homeworkListMaker(this, QStringLiteral("1"), signedInRole())
            : nullptr;
        if (!list)
            return;
        homework->hide();
        pageLayout->insertWidget(3, list, 100);
    });
}

void CourseMainWidget::setHomeworkListMaker(HomeworkListMaker maker)
{
    homeworkListMaker = std::move(maker);
}
