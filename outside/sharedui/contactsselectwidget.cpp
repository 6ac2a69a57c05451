#include "sharedui/contactsselectwidget.h"

#include "journal.h"
#include "peopleengine.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using VunEngine::ClusterID;

namespace {

// A ClusterID is compared by id and type together, so a row has to carry both.
constexpr int kIdRole = Qt::UserRole;
constexpr int kTypeRole = Qt::UserRole + 1;

ClusterID idOf(const QListWidgetItem *item)
{
    return ClusterID(item->data(kIdRole).toULongLong(), item->data(kTypeRole).toInt());
}

} // namespace

ContactsSelectWidget::ContactsSelectWidget(int model, const ClusterID &exclude,
                                           bool singleSelection, QWidget *parent)
    : QWidget(parent)
    , m_list(new QListWidget(this))
    , m_okButton(new QPushButton(tr("OK"), this))
    , m_cancelButton(new QPushButton(tr("Cancel"), this))
{
    Journal::record("ContactsSelectWidget.create", { model, exclude.toString(), singleSelection });
    setObjectName("ContactsSelectWidget");
    m_list->setObjectName("contactsList");
    m_okButton->setObjectName("okButton");
    m_cancelButton->setObjectName("cancelButton");
    // Plain text buttons in the application's looks.
    m_okButton->setProperty("textButton", true);
    m_cancelButton->setProperty("textButton", true);
    for (const auto &info : VunEngine::ContactsEngine::instance()->allClusterInfos()) {
        if (info->id() == exclude)
            continue;
        auto *item = new QListWidgetItem(info->name(), m_list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        item->setData(kIdRole, QVariant::fromValue<qulonglong>(info->id().id));
        item->setData(kTypeRole, info->id().type);
    }
    if (singleSelection) {
        connect(m_list, &QListWidget::itemChanged, this, [this](QListWidgetItem *changed) {
            if (changed->checkState() != Qt::Checked)
                return;
            for (int i = 0; i < m_list->count(); ++i) {
                if (m_list->item(i) != changed)
                    m_list->item(i)->setCheckState(Qt::Unchecked);
            }
        });
    }

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    resize(360, 420);

    connect(m_okButton, &QPushButton::clicked, this, &ContactsSelectWidget::clickBtnOk);
    connect(m_cancelButton, &QPushButton::clicked, this, &ContactsSelectWidget::clickBtnCancel);
}

QList<ClusterID> ContactsSelectWidget::getSelectedContacts() const
{
    QList<ClusterID> ids;
    for (int i = 0; i < m_list->count(); ++i) {
        if (m_list->item(i)->checkState() == Qt::Checked)
            ids.append(idOf(m_list->item(i)));
    }
    return ids;
}

// Replaces the whole selection: rows not in ids are unticked, and ids without a row are ignored.
// With single selection each tick clears the others, so of several matching rows the last one in
// the list stays ticked.
void ContactsSelectWidget::setSelectedContacts(const QList<ClusterID> &ids)
{
    for (int i = 0; i < m_list->count(); ++i) {
        QListWidgetItem *item = m_list->item(i);
        item->setCheckState(ids.contains(idOf(item)) ? Qt::Checked : Qt::Unchecked);
    }
}
