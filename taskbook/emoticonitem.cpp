#include "emoticonitem.h"

#include <QIcon>
#include <QPainter>

EmoticonItem::EmoticonItem(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

void EmoticonItem::paint(QPainter *painter, const QStyleOptionViewItem &option,
                         const QModelIndex &index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillRect(option.rect, QColor("#FFFFFF"));
    const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
    if (!icon.isNull() && (option.state & QStyle::State_MouseOver))
        painter->drawPixmap(option.rect, icon.pixmap(40, 40));
    else if (!icon.isNull()) {
        // At its own size, in the middle of the cell's inset area: a cell wider than 36
        // pixels does not stretch the small symbol.
        const QRect area = option.rect.adjusted(6, 6, -6, -6);
        QRect target(QPoint(0, 0), QSize(24, 24));
        target.moveCenter(area.center());
        painter->drawPixmap(target, icon.pixmap(24, 24));
    }
    painter->restore();
}
