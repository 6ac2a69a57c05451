#pragma once
// The bridge of the homework sub page: the common protocol plus reloadMainWidget and
// closeWidget, handed to the HomeworkSubWidget that is its parent.

#include "homeworkbasewebbridge.h"

class HomeworkSubWidget;

class HomeworkSubWebBridge : public HomeworkBaseWebBridge
{
    Q_OBJECT

public:
    HomeworkSubWebBridge(VunWebView *view, HomeworkSubWidget *widget);

public slots:
    void reloadMainWidget();
    void closeWidget();
};
