/*
 * Configures WebCenterWidget for the help page and adds no further behaviour.
 */
#include "helpcenterwidget.h"

HelpCenterWidget::HelpCenterWidget(QWidget *parent)
    : WebCenterWidget(parent, tr("Help Center"), "myHelpCenter",
                      "%1/client/pages/notice/index.html", Qt::WA_DeleteOnClose)
{
}
