/*
 * Refreshes the badge on four chat engine signals, all ending in one slot that stores the count
 * and repaints a little later.
 */
#include "chatnumberlabel.h"

#include "talkengine.h"

#include <QTimer>

using VunEngine::ChatEngine;

ChatNumberLabel::ChatNumberLabel(QWidget *parent)
    : NumberLabel(parent)
{
    ChatEngine *chat = ChatEngine::instance();
    connect(chat, &ChatEngine::updateSessions, this, &ChatNumberLabel::numberChanged);
    connect(chat, &ChatEngine::deleteSessions, this, &ChatNumberLabel::numberChanged);
    connect(chat, &ChatEngine::addSessions, this, &ChatNumberLabel::numberChanged);
    connect(chat, &ChatEngine::clearAllChatMsg, this, &ChatNumberLabel::numberChanged);
}

void ChatNumberLabel::numberChanged()
{
    // The total is read afresh, not adjusted per signal, so repeated signals cannot make it drift.
    number = ChatEngine::instance()->getUnreadMessageCount();
    // Session changes come in bursts: one repaint after them.
    QTimer::singleShot(50, this, [this] { update(); });
}
