#include "chatpanel.h"
#include "journal.h"
#include "standinpage.h"

MessageMainWidget::MessageMainWidget(QWidget *parent)
    : QWidget(parent)
{
    Journal::record("MessageMainWidget.create");
    layOutStandInPage(this, "MessageMainWidget", tr("Chat"),
                      tr("No conversations yet. Messages from classmates and groups appear here."));
}
