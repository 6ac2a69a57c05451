#include "coursepanel/classifiedmeetinglist.h"

#include "journal.h"
#include "standinnotice.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

using VunEngine::LessonStatus;

namespace {

// Dates are relative to the current day, so the demo meetings keep fitting their statuses:
// todayAt(-1, 10, 0) is yesterday at 10:00.
QDateTime todayAt(int dayOffset, int hour, int minute)
{
    return QDateTime(QDate::currentDate().addDays(dayOffset), QTime(hour, minute));
}

QList<ClassifiedMeetingList::Meeting> demoMeetings()
{
    return {
        { ClassifiedMeetingList::tr("Science department planning"), "318205774", todayAt(1, 14, 30),
          LessonStatus::NotStarted },
        { ClassifiedMeetingList::tr("Grade 8 parents' evening"), "402918336", todayAt(0, 9, 0),
          LessonStatus::InProgress },
        { ClassifiedMeetingList::tr("Weekly staff meeting"), "227640918", todayAt(-1, 10, 0),
          LessonStatus::Finished },
        { ClassifiedMeetingList::tr("Open lesson review"), "519377204", todayAt(-3, 16, 0),
          LessonStatus::Finished },
    };
}

QString statusText(LessonStatus status)
{
    switch (status) {
    case LessonStatus::NotStarted:
        return ClassifiedMeetingList::tr("Not started");
    case LessonStatus::InProgress:
        return ClassifiedMeetingList::tr("In progress");
    case LessonStatus::Finished:
        return ClassifiedMeetingList::tr("Ended");
    }
    // Reached only by a value outside the three cases, which gives an empty text.
    return QString();
}

} // namespace

ClassifiedMeetingList::ClassifiedMeetingList(QWidget *parent)
    : QWidget(parent)
    , m_meetings(demoMeetings())
    , m_filter { LessonStatus::NotStarted, LessonStatus::InProgress, LessonStatus::Finished }
    , m_stack(new QStackedWidget(this))
    , m_list(new QListWidget(m_stack))
    , m_emptyLabel(new QLabel(tr("No meetings yet."), this))
    , m_createLink(new QPushButton(tr("Create a meeting"), this))
{
    Journal::record("ClassifiedMeetingList.create");
    setObjectName("ClassifiedMeetingList");
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet("QWidget#ClassifiedMeetingList{background:#FFFFFF;}"
                  "QListWidget#meetingList{border:none;background:#FFFFFF;font-size:13px;"
                  "color:#333333;}"
                  "QListWidget#meetingList::item{padding:10px 20px;"
                  "border-bottom:1px solid #F4F4F4;}"
                  "QLabel#emptyLabel{color:#999999;font-size:13px;}"
                  "QPushButton#createLink{border:none;background:transparent;color:#2F80ED;"
                  "font-size:13px;text-decoration:underline;}");
    m_list->setObjectName("meetingList");
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_emptyLabel->setObjectName("emptyLabel");
    m_createLink->setObjectName("createLink");
    m_createLink->setCursor(Qt::PointingHandCursor);
    m_createLink->setFlat(true);

    auto *empty = new QWidget(m_stack);
    auto *emptyLayout = new QVBoxLayout(empty);
    emptyLayout->addStretch(1);
    emptyLayout->addWidget(m_emptyLabel, 0, Qt::AlignHCenter);
    emptyLayout->addWidget(m_createLink, 0, Qt::AlignHCenter);
    emptyLayout->addStretch(2);
    m_stack->addWidget(m_list);
    m_stack->addWidget(empty);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);

    // A meeting opens in the service's meeting room, which the demo does not have: the row
    // says so rather than doing nothing.
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        const QList<Meeting> shown = shownMeetings();
        const int row = m_list->row(item);
        if (row < 0 || row >= shown.size())
            return;
        const Meeting &meeting = shown.at(row);
        Journal::record("ClassifiedMeetingList.meetingClicked", { meeting.serialNumber });
        showStandInNotice(this, tr("Meeting"),
                          tr("\"%1\" (meeting number %2) would open here in the service's "
                             "meeting room, which is not part of this offline demo.")
                              .arg(meeting.title, meeting.serialNumber));
    });
    connect(m_createLink, &QPushButton::clicked, this, [this] {
        Journal::record("ClassifiedMeetingList.createClicked");
        emit signalCreateMeeting();
    });
    refresh();
}

void ClassifiedMeetingList::setShowCreateOnEmpty(bool show)
{
    Journal::record("ClassifiedMeetingList.setShowCreateOnEmpty", { show });
    m_showCreateOnEmpty = show;
    refresh();
}

void ClassifiedMeetingList::setMeetingFilter(const QVector<LessonStatus> &filter)
{
    QVariantList values;
    for (LessonStatus status : filter)
        values << static_cast<int>(status);
    Journal::record("ClassifiedMeetingList.setMeetingFilter", values);
    m_filter = filter;
    refresh();
}

void ClassifiedMeetingList::setMeetings(const QList<Meeting> &meetings)
{
    m_meetings = meetings;
    refresh();
}

// The filter sets the order as well as the choice: meetings are grouped by status in filter order,
// and keep their stored order within a group. An empty filter shows nothing, and a status listed
// twice would show its meetings twice.
QList<ClassifiedMeetingList::Meeting> ClassifiedMeetingList::shownMeetings() const
{
    QList<Meeting> shown;
    for (LessonStatus status : m_filter) {
        for (const Meeting &meeting : m_meetings) {
            if (meeting.status == status)
                shown << meeting;
        }
    }
    return shown;
}

void ClassifiedMeetingList::refresh()
{
    m_list->clear();
    const QList<Meeting> shown = shownMeetings();
    for (const Meeting &meeting : shown) {
        const QString when
            = locale().toString(meeting.startTime, QStringLiteral("ddd d MMM, HH:mm"));
        // The four texts go into one arg() call, so a title that contains "%2" is not taken for a
        // placeholder.
        m_list->addItem(
            QStringLiteral("%1\n%2   %3   %4")
                .arg(meeting.title, when, meeting.serialNumber, statusText(meeting.status)));
    }
    // This matters only on the empty page, where the link lives.
    m_createLink->setVisible(m_showCreateOnEmpty);
    m_stack->setCurrentIndex(shown.isEmpty() ? 1 : 0);
}
