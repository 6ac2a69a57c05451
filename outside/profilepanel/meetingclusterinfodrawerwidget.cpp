/*
 * Creates the drawer hidden; calling its drawer() method shows it.
 */
#include "profilepanel.h"

ClusterInfoDrawerWidget *MeetingClusterInfoDrawerWidget::createDrawerWidget(QWidget *parent)
{
    auto *drawer = new ClusterInfoDrawerWidget(parent);
    drawer->hide();
    return drawer;
}
