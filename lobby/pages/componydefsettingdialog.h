#pragma once
// "My Enterprise": the enterprise choice dialog. Built on the stack and run with exec().

#include "meetingnormalpopupdialog.h"

class ComponyDefSettingWidget;

class ComponyDefSettingDialog : public MeetingNormalPopupDialog
{
    Q_OBJECT

public:
    explicit ComponyDefSettingDialog(QWidget *parent = nullptr);

    ComponyDefSettingWidget *contentWidget() const { return content; }

private:
    ComponyDefSettingWidget *content = nullptr;
};
