#include "settingswidgetleftmenu.h"

#include "leftmenuitemdelegate.h"
#include "leftmenumodel.h"

#include <QFile>

SettingsWidgetLeftMenu::SettingsWidgetLeftMenu(QWidget *parent)
    : QListView(parent)
    , m_delegate(new LeftMenuItemDelegate(this))
    , m_model(new LeftMenuModel(this))
{
    setObjectName(QStringLiteral("settingsWidgetLeftMenu"));
    QFile sheet(QStringLiteral(":/im/qss/settingswidgetleftmenu.qss"));
    if (sheet.open(QIODevice::ReadOnly))
        setStyleSheet(QString::fromUtf8(sheet.readAll()));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setItemDelegate(m_delegate);
    setModel(m_model);
}

void SettingsWidgetLeftMenu::addItem(const QString &text, bool selected, bool dot)
{
    m_model->addItem(text, selected, dot);
}

// Reaches only the model; the view's own currentIndex is not set here.
void SettingsWidgetLeftMenu::setCurrentRow(int row, bool selected)
{
    m_model->setCurrentRow(row, selected);
}
