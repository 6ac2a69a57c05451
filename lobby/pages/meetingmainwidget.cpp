#include "meetingmainwidget.h"

#include "corekit.h"
#include "coursepanel.h"
#include "custommeetingbutton.h"
#include "firstplacement.h"
#include "lessonengine.h"
#include "logonkit/addmeetingdialog.h"
#include "peoplepanel.h"
#include "sharedui.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QVBoxLayout>

using VunEngine::LessonStatus;

MeetingMainWidget::MeetingMainWidget(QWidget *parent)
    : QWidget(parent)
    , rightStack(new QStackedWidget(this))
    , searchWidget(nullptr)
    , leftWidget(new QWidget(this))
    // Every part is made in the parent that its layout gives it: moving a part that carries
    // style sheets into another parent works their rules out again, for the part and all
    // that it holds (about 2 ms of the main window's start for this page).
    , recentWidget(new QWidget(rightStack))
{
    setObjectName("MeetingMainWidget");
    QFile sheetFile(QStringLiteral(":/im/qss/meeting/meetingmainwidget.qss"));
    const QString sheet
        = sheetFile.open(QIODevice::ReadOnly) ? QString::fromUtf8(sheetFile.readAll()) : QString();

    auto *tilePanel = new QWidget(leftWidget);
    tilePanel->setObjectName("tilePanel");
    auto *tileLayout = new QVBoxLayout(tilePanel);
    tileLayout->setContentsMargins(5, 5, 5, 0);
    tileLayout->setSpacing(10);
    auto *createButton = new CustomMeetingButton(":/im/images/farlox/meetting_create.svg",
                                                 tr("Create Meeting"), tilePanel);
    auto *joinButton = new CustomMeetingButton(":/im/images/farlox/meeting_join.svg",
                                               tr("Join Meeting"), tilePanel);
    auto *notesButton = new CustomMeetingButton(":/im/images/farlox/meetting_note.svg",
                                                tr("Meeting Notes"), tilePanel);
    connect(createButton, &QAbstractButton::clicked, this,
            &MeetingMainWidget::createMeetingButtonClicked);
    connect(joinButton, &QAbstractButton::clicked, this,
            &MeetingMainWidget::joinMeetingButtonClicked);
    connect(notesButton, &QAbstractButton::clicked, this,
            &MeetingMainWidget::meetingMinutesButtonClicked);
    tileLayout->addWidget(createButton);
    tileLayout->addWidget(joinButton);
    tileLayout->addWidget(notesButton);
    tileLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    searchWidget = new SearchWidget(leftWidget);
    searchWidget->setReferWidget(tilePanel);
    leftWidget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    leftWidget->setFixedWidth(300);
    auto *leftLayout = new QVBoxLayout(leftWidget);
    leftLayout->setSpacing(0);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(searchWidget);
    leftLayout->addWidget(tilePanel);

    auto *recentLabel = new QLabel(tr("Recent Meetings"), recentWidget);
    recentLabel->setObjectName("recentLabel");
    // The title carries the sheet itself, so that its rule outranks every inherited one.
    recentLabel->setStyleSheet(sheet);
    recentLabel->setFixedHeight(60);
    recentLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto *meetingList = new ClassifiedMeetingList(recentWidget);
    meetingList->setProperty("recent", true);
    meetingList->setShowCreateOnEmpty(true);
    connect(meetingList, &ClassifiedMeetingList::signalCreateMeeting, this,
            &MeetingMainWidget::createMeetingButtonClicked);
    meetingList->setMeetingFilter(
        { LessonStatus::Finished, LessonStatus::InProgress, LessonStatus::NotStarted });
    auto *recentLayout = new QVBoxLayout(recentWidget);
    recentLayout->setSpacing(0);
    recentLayout->setContentsMargins(0, 0, 0, 0);
    recentLayout->addWidget(recentLabel);
    recentLayout->addWidget(meetingList);
    rightStack->addWidget(recentWidget);

    setStyleSheet(sheet);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(leftWidget);
    layout->addWidget(rightStack);

    // Automatic: a number announced from another thread arrives queued, on this thread.
    connect(ImSignalObject::instance(), &ImSignalObject::menuSearchOpenClass, this,
            &MeetingMainWidget::onSearchOpenClass);

    setLocale(VunSettings::instance()->getUiLocaleLang());
}

// Only announces the wish to create a meeting; whoever listens on the hub carries it out.
void MeetingMainWidget::createMeetingButtonClicked()
{
    emit ImSignalObject::instance()->menuCreateOpenClass();
}

void MeetingMainWidget::joinMeetingButtonClicked()
{
    // The page's own connection opens the dialog; nothing of the page is used afterwards,
    // for the page may be gone by the time the dialog has closed.
    emit ImSignalObject::instance()->menuSearchOpenClass(QString(), false);
}

void MeetingMainWidget::meetingMinutesButtonClicked()
{
    if (!meetingNotes)
        meetingNotes = new MeetingNoteListWidget(window());
    placeOnFirstShow(meetingNotes, window());
    meetingNotes->show();
    meetingNotes->raise();
}

// Serves the hub's signal, whose second argument is not used here.
void MeetingMainWidget::onSearchOpenClass(QString serialNumber, bool)
{
    // The main window (and this page with it) can be closed while the dialog runs, by a
    // kick-out or a restart. The page's child then goes with the page: the dialog lives on
    // the heap, is deleted here only if it still exists, and `this` is not used after exec.
    QPointer<AddMeetingDialog> dialog = new AddMeetingDialog(this);
    // The number is handed over before exec(), which blocks until the dialog closes. It is empty
    // when the request came from the Join tile.
    dialog->setMeetingSerialNumber(serialNumber);
    dialog->exec();
    // If the page took the dialog with it, the QPointer is null here and deleting null does
    // nothing; otherwise this frees the dialog at once instead of leaving it until the page goes.
    delete dialog.data();
}

// Fills the page itself, so its ground is white whatever the palette says; the children paint on
// top.
void MeetingMainWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
}

// Clears the search whenever the page goes out of sight, for instance when the page stack turns to
// another page, so an old search is not waiting on return.
void MeetingMainWidget::hideEvent(QHideEvent *event)
{
    // The pointer is null during the first part of the constructor.
    if (searchWidget)
        searchWidget->clear();
    QWidget::hideEvent(event);
}
