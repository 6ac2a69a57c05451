/*
 * A popup for a new chat message that shows the message under the sender's or group's name. The id
 * and the group flag travel together, since the flag decides how the id is looked up.
 */
#include "alertpanel/newchatnotice.h"

#include "journal.h"
#include "peopleengine.h"

NewChatNotice::NewChatNotice(quint64 id, bool isGroup, const QString &message, QWidget *parent)
    : PopupNotice(parent)
    , m_id(id)
    , m_isGroup(isGroup)
    , m_message(message)
{
    Journal::record("NewChatNotice.create", { id, isGroup, message });
}

QString NewChatNotice::title() const
{
    using VunEngine::ContactsEngine;
    const QSharedPointer<VunEngine::ClusterInfo> info = m_isGroup
        ? ContactsEngine::instance()->findClusterInfo(VunEngine::ClusterID(m_id, 0), false)
        : ContactsEngine::instance()->findClusterInfoById(m_id);
    // An unknown or nameless contact falls back to a generic title.
    if (info && !info->name().isEmpty())
        return info->name();
    return m_isGroup ? tr("Group") : tr("New message");
}

QString NewChatNotice::text() const
{
    return m_message;
}

void NewChatNotice::contentClicked()
{
    emit contentClickSignal(m_id, m_isGroup);
}
