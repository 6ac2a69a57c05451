/*
 * Wraps one contact picker in a dialog. The picker's OK and Cancel signals leave as the dialog's
 * own, and the selection is asked of the picker on each call, so no copy is kept.
 */
#include "sharecloudfiledialog.h"

#include "sharedui/contactsselectwidget.h"

#include <QVBoxLayout>

ShareCloudFileDialog::ShareCloudFileDialog(QWidget *parent)
    : QDialog(parent)
    , contactsSelectWidget(nullptr)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    contactsSelectWidget = new ContactsSelectWidget(1, VunEngine::ClusterID(0, 0), false, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(contactsSelectWidget);
    // Neither click is tied to accept() or reject() here, so whoever receives these signals has to
    // end the dialog.
    connect(contactsSelectWidget, &ContactsSelectWidget::clickBtnOk, this,
            &ShareCloudFileDialog::clickBtnOk);
    connect(contactsSelectWidget, &ContactsSelectWidget::clickBtnCancel, this,
            &ShareCloudFileDialog::clickBtnCancel);
}

QList<VunEngine::ClusterID> ShareCloudFileDialog::selectedContacts() const
{
    return contactsSelectWidget->getSelectedContacts();
}
