#pragma once
// The help centre window: the service's notice and help page. Closing deletes it.

#include "webcenterwidget.h"

class HelpCenterWidget : public WebCenterWidget
{
    Q_OBJECT

public:
    explicit HelpCenterWidget(QWidget *parent = nullptr);
};
