#pragma once
// The recipient picker of a cloud-file share: a frameless, translucent dialog filled by the
// contact picker, whose OK and Cancel clicks it re-emits. The dialog frame that shows it
// decides what they do. GUI thread.

#include "sharedengine.h"

#include <QDialog>
#include <QList>

class ContactsSelectWidget;

class ShareCloudFileDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ShareCloudFileDialog(QWidget *parent = nullptr);

    QList<VunEngine::ClusterID> selectedContacts() const;
    ContactsSelectWidget *contactsWidget() const { return contactsSelectWidget; }

signals:
    void clickBtnOk();
    void clickBtnCancel();

private:
    ContactsSelectWidget *contactsSelectWidget;
};
