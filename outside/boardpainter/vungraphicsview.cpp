#include "boardpainter/vungraphicsview.h"

#include <QGraphicsItem>
#include <QGraphicsScene>

VunGraphicsView::VunGraphicsView(QWidget *parent)
    : QGraphicsView(parent)
{
    setScene(new QGraphicsScene(this));
}

int VunGraphicsView::getItemCount() const
{
    // Only top-level items are drawings; a text's inner parts are not counted.
    int count = 0;
    for (QGraphicsItem *item : scene()->items())
        if (!item->parentItem())
            ++count;
    return count;
}

void VunGraphicsView::clear()
{
    const int before = getItemCount();
    scene()->clear();
    if (before > 0)
        emit dataModified(0);
}
