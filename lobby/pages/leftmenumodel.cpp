/*
 * Holds the menu rows as a flat list and tells the views about each change. Changes to existing
 * rows go through setData(), which emits dataChanged, so the delegate repaints with the new state.
 */
#include "leftmenumodel.h"

LeftMenuModel::LeftMenuModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int LeftMenuModel::rowCount(const QModelIndex &parent) const
{
    // A list row has no children, so a valid parent gives 0.
    return parent.isValid() ? 0 : m_items.size();
}

QVariant LeftMenuModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_items.size())
        return QVariant();
    const LeftMenuItem &item = m_items.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return item.text;
    case SelectedRole:
        return item.selected;
    case DotRole:
        return item.dot;
    default:
        return QVariant();
    }
}

bool LeftMenuModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_items.size())
        return false;
    LeftMenuItem &item = m_items[index.row()];
    if (role == DotRole)
        item.dot = value.toBool();
    else if (role == SelectedRole)
        item.selected = value.toBool();
    else
        return false;
    emit dataChanged(index, index, { role });
    return true;
}

void LeftMenuModel::addItem(const QString &text, bool selected, bool dot)
{
    // An append takes the old size as both first and last row, and the call must come before the
    // list changes.
    beginInsertRows(QModelIndex(), m_items.size(), m_items.size());
    m_items.append({ text, selected, dot });
    endInsertRows();
}

// Every row is written, even if its value stays the same. A row outside the list matches none, so
// setCurrentRow(-1, true) deselects all rows.
void LeftMenuModel::setCurrentRow(int row, bool selected)
{
    for (int i = 0; i < m_items.size(); ++i) {
        const QModelIndex at = index(i);
        if (i == row) {
            setData(at, selected, SelectedRole);
            // Checked first so that a row without a dot sends no second dataChanged.
            if (m_items.at(i).dot)
                setData(at, false, DotRole);
        } else {
            setData(at, !selected, SelectedRole);
        }
    }
}
