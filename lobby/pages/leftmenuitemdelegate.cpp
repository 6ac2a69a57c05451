#include "leftmenuitemdelegate.h"

#include "leftmenumodel.h"

#include <QPainter>

namespace {
const int kDotGap = 4; // between a label cut short and the dot
}

LeftMenuItemDelegate::LeftMenuItemDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

void LeftMenuItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    QFont font = painter->font();
    font.setPixelSize(14);
    painter->setFont(font);

    const bool selected = index.data(LeftMenuModel::SelectedRole).toBool();
    painter->fillRect(option.rect, selected ? QColor("#FFFFFF") : QColor("#EFF1F5"));
    painter->setPen(selected ? QColor("#202020") : QColor("#666666"));
    const bool dot = index.data(LeftMenuModel::DotRole).toBool();
    const QRect dotRect = option.rect.adjusted(104, 15, -20, -15);
    // The dot sits where a short label ends; a longer one (English "Repair Helper") would
    // run under it, so while the dot shows the label ends before it, elided.
    QRect textRect = option.rect.adjusted(24, 0, -5, 0);
    if (dot)
        textRect.setRight(dotRect.left() - kDotGap);
    const QString text = painter->fontMetrics().elidedText(index.data(Qt::DisplayRole).toString(),
                                                           Qt::ElideRight, textRect.width());
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text);

    if (dot) {
        painter->setPen(QColor("#FF6741"));
        painter->setBrush(QColor("#FF6741"));
        painter->drawEllipse(dotRect);
    }
    painter->restore();
}

QSize LeftMenuItemDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return QSize(160, 48);
}
