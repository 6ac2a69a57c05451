#pragma once
// Draws one symbol cell of the emoticon menu: on white, the symbol at 40 x 40 over the
// whole cell while the mouse is over it, else at 24 x 24 within the cell inset by 6.
// No state.

#include <QStyledItemDelegate>

class EmoticonItem : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit EmoticonItem(QObject *parent);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};
