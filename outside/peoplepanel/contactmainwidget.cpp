#include "journal.h"
#include "peoplepanel.h"

#include <QLabel>
#include <QVBoxLayout>

ContactMainWidget::ContactMainWidget(QWidget *parent)
    : QWidget(parent)
{
    Journal::record("ContactMainWidget.create");
    setObjectName("ContactMainWidget");
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet("QWidget#ContactMainWidget{background:#FFFFFF;}"
                  "QLabel#pageTitle{color:#202020;font-size:20px;font-weight:bold;}"
                  "QLabel#pageText{color:#808080;font-size:13px;}");
    auto *title = new QLabel(tr("Contacts"), this);
    title->setObjectName("pageTitle");
    auto *text = new QLabel(tr("Your institution's members and your friends."), this);
    text->setObjectName("pageText");
    text->setWordWrap(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 80, 40, 40);
    layout->setSpacing(12);
    layout->addWidget(title, 0, Qt::AlignHCenter);
    layout->addWidget(text, 0, Qt::AlignHCenter);
    layout->addStretch(1);
}
