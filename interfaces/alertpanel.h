#pragma once
// alertpanel: the notice centre window and the object that announces new notices.
// GUI thread.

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

private:
    int m_index = 0;
};

// Announces the notices that should pop up. One per process.
class NoticeCenterObject : public QObject
{
    Q_OBJECT

public:
    static NoticeCenterObject *instance();
    static void release();

signals:
    void popChatMessageNoticeSignal(quint64 id, bool isGroup, QString message);
    void popContactorAddNoticeSignal();
    void popGroupNoticeSignal(quint64 id, bool isGroup, QString text);

private:
    NoticeCenterObject() = default;
};
