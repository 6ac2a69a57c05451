#pragma once

#include <QWidget>

// The notice centre: friend requests and group notices, one tab each. A top-level window.
class NoticeCenterWidget : public QWidget
{
    Q_OBJECT

public:
    explicit NoticeCenterWidget(QWidget *parent = nullptr);

    void showFriendRequestIndex();
    void showGroupNoticeIndex();
    // 0 friend requests, 1 group notices.
    int currentIndex() const { return m_index; }

protected:
    // The user sees the notices: the notice engine marks them read.
    void showEvent(QShowEvent *event) override;

private:
    int m_index = 0;
};
