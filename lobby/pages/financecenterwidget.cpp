/*
 * Configures WebCenterWidget for the finance page and adds no further behaviour.
 */
#include "financecenterwidget.h"

FinanceCenterWidget::FinanceCenterWidget(QWidget *parent)
    : WebCenterWidget(parent, tr("Finance Center"), "myFinanceCenter",
                      "%1/client/financial/index.html", Qt::WA_QuitOnClose)
{
}
