#pragma once
// The settings window's list of sections. Owns its model and delegate.

#include <QListView>

class LeftMenuModel;
class LeftMenuItemDelegate;

class SettingsWidgetLeftMenu : public QListView
{
    Q_OBJECT

public:
    explicit SettingsWidgetLeftMenu(QWidget *parent = nullptr);

    void addItem(const QString &text, bool selected, bool dot);
    void setCurrentRow(int row, bool selected);
    LeftMenuModel *menuModel() const { return m_model; }

private:
    LeftMenuItemDelegate *m_delegate;
    LeftMenuModel *m_model;
};
