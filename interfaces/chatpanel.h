#pragma once
// chatpanel: the chat module's page (the conversation list and the open conversation).

#include <QWidget>

class MessageMainWidget : public QWidget
{
    Q_OBJECT

public:
    explicit MessageMainWidget(QWidget *parent = nullptr);
};
