#include "meetingmainwidget.h"

#include <QLabel>
#include <QVBoxLayout>

MeetingMainWidget::MeetingMainWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName("MeetingMainWidget");
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet("QWidget#MeetingMainWidget{background:#FFFFFF;}"
                  "QLabel#pageTitle{color:#202020;font-size:20px;font-weight:bold;}"
                  "QLabel#pageText{color:#808080;font-size:13px;}");
    auto *title = new QLabel(tr("Meeting"), this);
    title->setObjectName("pageTitle");
    auto *text = new QLabel(tr("Create, join or look back on meetings."), this);
    text->setObjectName("pageText");
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 80, 40, 40);
    layout->setSpacing(12);
    layout->addWidget(title, 0, Qt::AlignHCenter);
    layout->addWidget(text, 0, Qt::AlignHCenter);
    layout->addStretch(1);
}
