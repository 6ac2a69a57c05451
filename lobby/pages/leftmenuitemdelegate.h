#pragma once
// Paints the rows of the settings window's left menu: a light row with dark text when
// selected, a grey one otherwise, and the orange new-feature dot after the text.

#include <QStyledItemDelegate>

class LeftMenuItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit LeftMenuItemDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
