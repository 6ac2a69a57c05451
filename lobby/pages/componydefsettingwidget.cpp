#include "componydefsettingwidget.h"

#include "componydefsettingitemwidget.h"
#include "corekit/vunutils.h"
#include "enginecore/coreengine.h"
#include "enginecore/globalstyle.h"
#include "openregisterinstitutionpage.h"
#include "peopleengine.h"
#include "peopleengine/orgchartmanager.h"
#include "thememessagebox.h"
#include "urlopener.h"
#include "webgateway/webproxyerror.h"
#include "widgetkit/waitingspinnerwidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>
#include <QUrl>
#include <QVBoxLayout>

using VunEngine::CoreEngine;
using VunEngine::OrgChartManager;

namespace {

// The label comes from the caller, which keeps its pointer for later use. Adding it to the layout
// makes the header its parent, so it is destroyed with the header.
QWidget *headerWidget(QLabel *label, const QMargins &margins)
{
    auto *header = new QWidget;
    auto *layout = new QHBoxLayout(header);
    layout->setSpacing(0);
    layout->setContentsMargins(margins);
    label->setTextFormat(Qt::PlainText);
    GlobalStyle::getInstance()->applyCurrentStyle(label, QStringLiteral("QLabel_GrayColor"), false);
    layout->addWidget(label);
    return header;
}

} // namespace

ComponyDefSettingWidget::ComponyDefSettingWidget(QWidget *parent)
    : QWidget(parent)
{
    // Worked out first, because the headers, the filter in addRows() and the link button all
    // depend on it. A later sync rebuilds the rows but does not work it out again.
    isEnterpriseAccount = checkEnterpriseAccount();
    GlobalStyle *style = GlobalStyle::getInstance();
    setFixedSize(500, 475);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 30);
    layout->setSpacing(0);

    QWidget *personalHeader = nullptr;
    if (!isEnterpriseAccount) {
        personalLabel = new QLabel(tr("Your Personal Account"));
        personalHeader = headerWidget(personalLabel, QMargins(10, 0, 0, 0));
    }
    enterpriseLabel = new QLabel(tr("Your account has been added to the following enterprise"));
    QWidget *enterpriseHeader = headerWidget(
        enterpriseLabel, isEnterpriseAccount ? QMargins(10, 0, 0, 0) : QMargins(10, 20, 0, 0));

    listWidget = new QListWidget(this);
    listWidget->setAttribute(Qt::WA_MacShowFocusRect, false);
    listWidget->setSelectionMode(QAbstractItemView::NoSelection);
    listWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    style->applyCurrentStyle(listWidget, QStringLiteral("QListWidget_NoneBorder"), false);
    style->disableOsFocusEffect(listWidget);
    layout->addWidget(listWidget);

    if (!isEnterpriseAccount) {
        personalHeaderItem = new QListWidgetItem;
        personalHeaderItem->setSizeHint(QSize(440, 20));
        personalHeaderItem->setFlags(Qt::NoItemFlags);
        listWidget->addItem(personalHeaderItem);
        listWidget->setItemWidget(personalHeaderItem, personalHeader);
    }
    enterpriseHeaderItem = new QListWidgetItem;
    // The height matches the margins given to the header above: 20 for the text, and 20 more for
    // the gap when the personal block stands over it.
    enterpriseHeaderItem->setSizeHint(QSize(440, isEnterpriseAccount ? 20 : 40));
    enterpriseHeaderItem->setFlags(Qt::NoItemFlags);
    listWidget->addItem(enterpriseHeaderItem);
    listWidget->setItemWidget(enterpriseHeaderItem, enterpriseHeader);

    // The headers have to be in the list by now, since addRows() places personal rows by counting
    // from the personal header at index 0.
    addRows();
    markDefault();

    linkButton = new QPushButton(
        isEnterpriseAccount ? tr("Manage enterprise Server") : tr("Upgrade to enterprise"), this);
    linkButton->setObjectName("linkButton");
    linkButton->setCursor(Qt::PointingHandCursor);
    style->applyCurrentStyle(linkButton, QStringLiteral("QPushButton_GreenLink"), false);
    QFont font = linkButton->font();
    font.setUnderline(true);
    linkButton->setFont(font);
    layout->addWidget(linkButton);
    connect(linkButton, &QPushButton::clicked, this, &ComponyDefSettingWidget::onClickedButton);

    spinner = new WaitingSpinnerWidget(this, true, true);

    OrgChartManager *org = OrgChartManager::instance();
    connect(org, &OrgChartManager::responseSetDefaultSchool, this,
            &ComponyDefSettingWidget::onResponseSetDefaultSchool, Qt::UniqueConnection);
    connect(org, &OrgChartManager::schoolSyncComplete, this,
            &ComponyDefSettingWidget::onSchoolSyncComplete);
    connect(org, &OrgChartManager::allSyncComplete, this,
            &ComponyDefSettingWidget::updateForAllItems);
}

// The account's own record is the one whose id equals the user id, and the first match decides by
// its type. If there is no such record, the account is treated as not being an enterprise one.
bool ComponyDefSettingWidget::checkEnterpriseAccount()
{
    const quint64 uid = CoreEngine::instance()->getUid();
    for (const auto &info : OrgChartManager::instance()->getSchoolInfos(true)) {
        // A null record says nothing about the account.
        if (info && info->id == uid)
            return info->type == 3;
    }
    return false;
}

// The user's own name comes from the engine, other names from the contacts. An unknown user gives
// an empty string.
QString ComponyDefSettingWidget::displayNameOf(quint64 id)
{
    if (id == CoreEngine::instance()->getUid())
        return CoreEngine::instance()->getDisplayName();
    const auto user = VunEngine::ContactsEngine::instance()->findUserInfo(id, false);
    return user ? user->displayName() : QString();
}

ComponyDefSettingItemWidget *
ComponyDefSettingWidget::makeRow(const std::shared_ptr<Org::SchoolInfo> &info)
{
    auto *row = new ComponyDefSettingItemWidget;
    row->setInfo(info);
    row->setText(info->name);
    row->setDefault(info->isDefault);
    // The lambda keeps a copy of the id, so the request does not depend on the row or its record.
    // The record itself must not be null here; addRows() filters null ones out.
    const quint64 id = info->id;
    connect(row, &ComponyDefSettingItemWidget::clickedSetDefaultButton, this, [this, id] {
        OrgChartManager::instance()->setDefaultSchool(id);
        spinner->raise();
        spinner->start();
    });
    return row;
}

// Adds to what is already in the list, so a rebuild has to remove the old rows first. Only
// personal rows with an empty name get a display name looked up; enterprise rows show the record's
// name as it is.
void ComponyDefSettingWidget::addRows()
{
    for (const auto &info : OrgChartManager::instance()->getSchoolInfos(false)) {
        if (!info)
            continue;
        const bool enterprise = info->kind == 1;
        if (!enterprise && isEnterpriseAccount)
            continue;
        ComponyDefSettingItemWidget *row = makeRow(info);
        auto *item = new QListWidgetItem;
        item->setSizeHint(QSize(460, 80));
        // Without flags the item can't be selected or activated, but the button in the row widget
        // laid over it still takes clicks.
        item->setFlags(Qt::NoItemFlags);
        if (enterprise) {
            listWidget->addItem(item);
            enterpriseRows.append(row);
        } else {
            if (info->name.isEmpty())
                row->setText(displayNameOf(info->id));
            // Under the personal header, above the enterprise header.
            listWidget->insertItem(personalRows.size() + 1, item);
            // Appended only after the insertion, which needs the count without this row: with two
            // personal rows present, the new item goes to index 3 and the enterprise header moves
            // from 3 to 4.
            personalRows.append(row);
        }
        // The item must already be in the list for this to work. The list then owns the row
        // widget.
        listWidget->setItemWidget(item, row);
    }
}

// Finds the manager's current default among the rows by id. With no current default, or one that
// has no row here, the marks that makeRow() took from the records stay as they are.
void ComponyDefSettingWidget::markDefault()
{
    const auto current = OrgChartManager::instance()->getDefaultSchoolInfo(false);
    if (!current)
        return;
    for (const QList<ComponyDefSettingItemWidget *> *rows : { &personalRows, &enterpriseRows }) {
        for (ComponyDefSettingItemWidget *row : *rows) {
            if (row->schoolInfo()->id == current->id) {
                row->setDefault(true);
                return;
            }
        }
    }
}

void ComponyDefSettingWidget::onResponseSetDefaultSchool(int networkError, int code,
                                                         const QString &, qulonglong id)
{
    spinner->stop();
    // Success needs both a networkError of 0 and a code of 1. Otherwise the marks stay untouched,
    // which is still correct because the click did not move them.
    if (networkError != 0 || code != 1) {
        ThemeMessageBox<1>::warning(
            this, VunUtils::getMessageBoxTitle(2),
            VunEngine::WebProxyError::convertGetSetDefaultSchoolError(networkError, code),
            VunMessageBox::Ok, VunMessageBox::NoButton);
        return;
    }
    for (const QList<ComponyDefSettingItemWidget *> *rows : { &personalRows, &enterpriseRows }) {
        for (ComponyDefSettingItemWidget *row : *rows) {
            // Going through both lists moves the mark in one pass: if A was the default and the
            // answer names B, B is set and A is cleared. Reading schoolInfo() without a check
            // relies on addRows() never making a row for a null record.
            if (row->schoolInfo()->id == id)
                row->setDefault(true);
            else if (row->isDefault())
                row->setDefault(false);
        }
    }
}

void ComponyDefSettingWidget::onClickedButton()
{
    UrlOpener::open(QUrl(institutionPageUrl(
        isEnterpriseAccount ? QStringLiteral("/login.html") : QStringLiteral("/register.html"))));
}

void ComponyDefSettingWidget::onSchoolSyncComplete(qulonglong)
{
    updateForAllItems();
}

// Replaces the rows and leaves the header items alone, so the positions addRows() counts on still
// hold afterwards.
void ComponyDefSettingWidget::updateForAllItems()
{
    for (const QList<ComponyDefSettingItemWidget *> *rows : { &personalRows, &enterpriseRows }) {
        for (ComponyDefSettingItemWidget *row : *rows) {
            // List indexes do not match row indexes because of the headers, so the item is found
            // through its widget. takeItem() passes ownership of the item to the caller, hence the
            // delete.
            for (int i = 0; i < listWidget->count(); ++i) {
                QListWidgetItem *item = listWidget->item(i);
                if (listWidget->itemWidget(item) == row) {
                    delete listWidget->takeItem(i);
                    break;
                }
            }
            delete row;
        }
    }
    // The pointers are dangling now, and addRows() uses the size of personalRows as an insertion
    // position, so both lists must be empty before it runs.
    personalRows.clear();
    enterpriseRows.clear();
    addRows();
    markDefault();
}

// Needed for the style sheet background, which a QWidget subclass does not draw by itself.
void ComponyDefSettingWidget::paintEvent(QPaintEvent *event)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    painter.end();
    QWidget::paintEvent(event);
}
