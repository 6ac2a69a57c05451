/*
 * Fills the contacts page with its title and a line of text through a layout helper.
 */
#include "journal.h"
#include "peoplepanel.h"
#include "standinpage.h"

ContactMainWidget::ContactMainWidget(QWidget *parent)
    : QWidget(parent)
{
    Journal::record("ContactMainWidget.create");
    layOutStandInPage(this, "ContactMainWidget", tr("Contacts"),
                      tr("Your institution's members and your friends."));
}
