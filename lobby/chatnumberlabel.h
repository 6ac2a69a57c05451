#pragma once
// The chat button's badge: the number of unread chat messages, read from the chat engine
// whenever its sessions change.

#include "numberlabel.h"

class ChatNumberLabel : public NumberLabel
{
    Q_OBJECT

public:
    explicit ChatNumberLabel(QWidget *parent = nullptr);

public slots:
    void numberChanged();
};
