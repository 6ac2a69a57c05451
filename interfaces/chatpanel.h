#pragma once
// chatpanel: the chat module's page (the conversation list and the open conversation).

#include <QWidget>

class MessageMainWidget : public QWidget
{
    Q_OBJECT

public:
    explicit MessageMainWidget(QWidget *parent = nullptr);

protected:
    // The user sees the conversations: the chat engine marks them read.
    void showEvent(QShowEvent *event) override;
};
