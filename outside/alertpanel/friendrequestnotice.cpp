/*
 * A popup with fixed texts for an incoming friend request, whose click is passed on as a signal
 * without any data.
 */
#include "alertpanel/friendrequestnotice.h"

#include "journal.h"

FriendRequestNotice::FriendRequestNotice(QWidget *parent)
    : PopupNotice(parent)
{
    Journal::record("FriendRequestNotice.create");
}

QString FriendRequestNotice::title() const
{
    return tr("Friend request");
}

QString FriendRequestNotice::text() const
{
    return tr("Someone wants to add you as a contact.");
}

void FriendRequestNotice::contentClicked()
{
    emit contentClickSignal();
}
