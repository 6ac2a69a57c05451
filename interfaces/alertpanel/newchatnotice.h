#pragma once

#include "alertpanel/popupnotice.h"

// A new message in a chat, or a new group notice: the chat's name and the text.
class NewChatNotice : public PopupNotice
{
    Q_OBJECT

public:
    NewChatNotice(quint64 id, bool isGroup, const QString &message, QWidget *parent = nullptr);

    quint64 chatId() const { return m_id; }
    bool isGroup() const { return m_isGroup; }

signals:
    void contentClickSignal(quint64 id, bool isGroup);

protected:
    QString title() const override;
    QString text() const override;
    void contentClicked() override;

private:
    quint64 m_id;
    bool m_isGroup;
    QString m_message;
};
