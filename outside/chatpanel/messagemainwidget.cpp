#include "chatpanel.h"
#include "journal.h"
#include "standinpage.h"
#include "talkengine.h"

#include <QLabel>
#include <QVBoxLayout>

MessageMainWidget::MessageMainWidget(QWidget *parent)
    : QWidget(parent)
{
    Journal::record("MessageMainWidget.create");
    layOutStandInPage(this, "MessageMainWidget", tr("Chat"),
                      tr("Messages from classmates and groups appear here."));
    auto *pageLayout = static_cast<QVBoxLayout *>(layout());
    int row = 2;
    for (const QString &conversation : VunEngine::ChatEngine::demoConversations()) {
        auto *line = new QLabel(conversation, this);
        line->setObjectName(QStringLiteral("conversation"));
        line->setWordWrap(true);
        line->setAlignment(Qt::AlignHCenter);
        pageLayout->insertWidget(row++, line);
    }
}

void MessageMainWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Shown only while the page is the visible one of a visible window.
    if (isVisible() && window()->isVisible())
        VunEngine::ChatEngine::instance()->markAllRead();
}
