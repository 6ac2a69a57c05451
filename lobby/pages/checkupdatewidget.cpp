#include "checkupdatewidget.h"

CheckUpdateWidget::CheckUpdateWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName("CheckUpdateWidget");
    // A window beside the main window: closing it must not end the client.
    setAttribute(Qt::WA_QuitOnClose, false);
}
