#pragma once
// The bridge of the homework list page: the common protocol plus openSubWidget and
// setReloadMainWidgetCbKey, handed to the HomeworkWidget that is its parent.

#include "homeworkbasewebbridge.h"

class HomeworkWidget;

class HomeworkWebBridge : public HomeworkBaseWebBridge
{
    Q_OBJECT

public:
    HomeworkWebBridge(VunWebView *view, HomeworkWidget *widget);

public slots:
    void openSubWidget(const QString &url, const QString &size);
    void setReloadMainWidgetCbKey(const QString &key);
};
