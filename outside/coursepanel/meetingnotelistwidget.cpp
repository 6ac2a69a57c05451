#include "coursepanel/meetingnotelistwidget.h"

#include "journal.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

MeetingNoteListWidget::MeetingNoteListWidget(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    Journal::record("MeetingNoteListWidget.create");
    setObjectName("MeetingNoteListWidget");
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    setWindowTitle(tr("Meeting Notes"));
    resize(420, 520);
    setStyleSheet("QWidget#MeetingNoteListWidget{background:#FFFFFF;}"
                  "QLabel#noteTitle{color:#333333;font-size:16px;font-weight:bold;}"
                  "QListWidget#noteList{border:none;font-size:13px;color:#333333;}"
                  "QListWidget#noteList::item{padding:10px 0;border-bottom:1px solid #F4F4F4;}");

    auto *title = new QLabel(tr("Meeting Notes"), this);
    title->setObjectName("noteTitle");
    auto *list = new QListWidget(this);
    list->setObjectName("noteList");
    list->setSelectionMode(QAbstractItemView::NoSelection);
    // The demo's notes of past meetings.
    list->addItems({ tr("Weekly staff meeting: timetable changes for next term"),
                     tr("Open lesson review: three points to practise"),
                     tr("Grade 8 parents' evening: reading list handed out") });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(12);
    layout->addWidget(title);
    layout->addWidget(list);
    // A button of its own: without a window manager the window has no title bar to close it by.
    auto *close = new QPushButton(tr("Close"), this);
    close->setObjectName(QStringLiteral("notesCloseButton"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    layout->addWidget(close, 0, Qt::AlignRight);
}
