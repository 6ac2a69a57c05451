#include "chatpanel.h"
#include "journal.h"

#include <QLabel>
#include <QVBoxLayout>

MessageMainWidget::MessageMainWidget(QWidget *parent)
    : QWidget(parent)
{
    Journal::record("MessageMainWidget.create");
    setObjectName("MessageMainWidget");
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet("QWidget#MessageMainWidget{background:#FFFFFF;}"
                  "QLabel#pageTitle{color:#202020;font-size:20px;font-weight:bold;}"
                  "QLabel#pageText{color:#808080;font-size:13px;}");
    auto *title = new QLabel(tr("Chat"), this);
    title->setObjectName("pageTitle");
    auto *text = new QLabel(
        tr("No conversations yet. Messages from classmates and groups appear here."), this);
    text->setObjectName("pageText");
    text->setWordWrap(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 80, 40, 40);
    layout->setSpacing(12);
    layout->addWidget(title, 0, Qt::AlignHCenter);
    layout->addWidget(text, 0, Qt::AlignHCenter);
    layout->addStretch(1);
}
