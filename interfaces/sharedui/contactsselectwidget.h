#pragma once
// The contact picker: the offline contacts (peopleengine's records) as a checkable list
// with OK and Cancel buttons. It only reports the buttons; whoever shows it decides what
// they do. GUI thread; owned by its parent.

#include "sharedengine.h"

#include <QList>
#include <QWidget>

class QListWidget;
class QPushButton;

class ContactsSelectWidget : public QWidget
{
    Q_OBJECT

public:
    // `model`: the kind of selection (1: pick chats to send to); `exclude`: a chat not
    // offered; `singleSelection`: at most one entry checked.
    ContactsSelectWidget(int model, const VunEngine::ClusterID &exclude, bool singleSelection,
                         QWidget *parent = nullptr);

    // The chats checked, in list order.
    QList<VunEngine::ClusterID> getSelectedContacts() const;
    // Checks exactly these chats of the list (the ones the list does not hold are ignored).
    void setSelectedContacts(const QList<VunEngine::ClusterID> &ids);

    QPushButton *okButton() const { return m_okButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }

signals:
    void clickBtnOk();
    void clickBtnCancel();

private:
    QListWidget *m_list;
    QPushButton *m_okButton;
    QPushButton *m_cancelButton;
};
