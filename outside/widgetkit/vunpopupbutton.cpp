/*
 * Adds a signal for left double clicks to a push button whose press handling stays otherwise
 * unchanged.
 */
#include "widgetkit/vunpopupbutton.h"

#include <QMouseEvent>

VunPopupButton::VunPopupButton(QWidget *parent)
    : QPushButton(parent)
{
}

void VunPopupButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
    QPushButton::mouseDoubleClickEvent(event);
}
