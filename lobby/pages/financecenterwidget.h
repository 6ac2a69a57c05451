#pragma once
// The finance centre window: the service's finance page for users who own no institution.
// Closing hides it; the main window deletes it when it opens a new one.

#include "webcenterwidget.h"

class FinanceCenterWidget : public WebCenterWidget
{
    Q_OBJECT

public:
    explicit FinanceCenterWidget(QWidget *parent = nullptr);
};
