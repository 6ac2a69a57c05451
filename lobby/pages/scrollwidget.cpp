/*
 * A plain QWidget subclass that adds no behaviour of its own.
 */
#include "scrollwidget.h"

ScrollWidget::ScrollWidget(QWidget *parent)
    : QWidget(parent)
{
}
