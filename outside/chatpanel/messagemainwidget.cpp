#include "chatpanel.h"
#include "journal.h"
#include "standinpage.h"
#include "talkengine.h"

MessageMainWidget::MessageMainWidget(QWidget *parent)
    : QWidget(parent)
{
    Journal::record("MessageMainWidget.create");
    layOutStandInPage(this, "MessageMainWidget", tr("Chat"),
                      tr("No conversations yet. Messages from classmates and groups appear here."));
}

void MessageMainWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Shown only while the page is the visible one of a visible window.
    if (isVisible() && window()->isVisible())
        VunEngine::ChatEngine::instance()->markAllRead();
}
