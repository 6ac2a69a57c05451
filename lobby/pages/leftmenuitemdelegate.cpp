/*
 * Paints a menu row entirely from the model's roles, without the base class. The highlight
 * therefore follows SelectedRole and not the view's own selection state, so a click shows only
 * once the model has changed.
 */
#include "leftmenuitemdelegate.h"

#include "leftmenumodel.h"

#include <QPainter>

LeftMenuItemDelegate::LeftMenuItemDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

void LeftMenuItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    // The view paints its rows with one painter, so font, pen and brush must be restored for the
    // next row.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    QFont font = painter->font();
    font.setPixelSize(14);
    painter->setFont(font);

    const bool selected = index.data(LeftMenuModel::SelectedRole).toBool();
    painter->fillRect(option.rect, selected ? QColor("#FFFFFF") : QColor("#EFF1F5"));
    painter->setPen(selected ? QColor("#202020") : QColor("#666666"));
    painter->drawText(option.rect.adjusted(24, 0, -5, 0), Qt::AlignLeft | Qt::AlignVCenter,
                      index.data(Qt::DisplayRole).toString());

    if (index.data(LeftMenuModel::DotRole).toBool()) {
        painter->setPen(QColor("#FF6741"));
        painter->setBrush(QColor("#FF6741"));
        // In a 160 x 48 row this is 36 wide and 18 high, starting at x = 104 whatever the text's
        // length.
        painter->drawEllipse(option.rect.adjusted(104, 15, -20, -15));
    }
    painter->restore();
}

QSize LeftMenuItemDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return QSize(160, 48);
}
