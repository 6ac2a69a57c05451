/*
 * Wraps a ComponyDefSettingWidget in the popup frame, hides the frame's minimise button and sets
 * its title.
 */
#include "componydefsettingdialog.h"

#include "componydefsettingwidget.h"

ComponyDefSettingDialog::ComponyDefSettingDialog(QWidget *parent)
    : MeetingNormalPopupDialog(parent)
{
    content = new ComponyDefSettingWidget;
    addContentWidget(content);
    setMinimizeButtonVisible(false);
    setTitle(tr("My Enterprise"));
}
