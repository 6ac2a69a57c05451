#include "aboutwidget.h"

AboutWidget::AboutWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName("AboutWidget");
    // A window beside the main window: closing it must not end the client.
    setAttribute(Qt::WA_QuitOnClose, false);
}
