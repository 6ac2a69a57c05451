#pragma once
// The rows of the settings window's left menu. Roles: 0 (display) the text, 10 selected,
// 257 (Qt::UserRole + 1) the new-feature dot; every other role, and an invalid index, give
// nothing. GUI thread.

#include "leftmenuitem.h"

#include <QAbstractListModel>
#include <QList>

class LeftMenuModel : public QAbstractListModel
{
    Q_OBJECT

public:
    static constexpr int SelectedRole = 10;
    static constexpr int DotRole = Qt::UserRole + 1;

    explicit LeftMenuModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    // Roles 10 and 257 only; dataChanged follows.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

    void addItem(const QString &text, bool selected, bool dot);
    // The row gets `selected` and loses its dot; every other row gets the opposite.
    void setCurrentRow(int row, bool selected);

private:
    QList<LeftMenuItem> m_items;
};
