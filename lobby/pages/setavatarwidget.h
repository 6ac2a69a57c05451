#pragma once
// The profile completion dialog: offered once after sign-in when the user has no nickname
// or no avatar. back() says the user is done with it.

#include <QWidget>

class SetAvatarWidget : public QWidget
{
    Q_OBJECT

public:
    explicit SetAvatarWidget(QWidget *parent = nullptr);

signals:
    void back();
};
