#pragma once

#include "alertpanel/popupnotice.h"

// Someone asked to become the user's contact.
class FriendRequestNotice : public PopupNotice
{
    Q_OBJECT

public:
    explicit FriendRequestNotice(QWidget *parent = nullptr);

signals:
    void contentClickSignal();

protected:
    QString title() const override;
    QString text() const override;
    void contentClicked() override;
};
