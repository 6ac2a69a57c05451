/*
 * Passes the list page's two own calls on to the HomeworkWidget through the inherited forward();
 * the static_casts hold because the constructor accepts no other kind of widget.
 */
#include "homeworkwebbridge.h"

#include "homeworkwidget.h"

HomeworkWebBridge::HomeworkWebBridge(VunWebView *view, HomeworkWidget *widget)
    : HomeworkBaseWebBridge(view, widget)
{
}

void HomeworkWebBridge::openSubWidget(const QString &url, const QString &size)
{
    forward("openSubWidget", static_cast<HomeworkWidget *>(widget()),
            [url, size](HomeworkWidget *w) { w->openSubWidget(url, size); });
}

void HomeworkWebBridge::setReloadMainWidgetCbKey(const QString &key)
{
    forward("setReloadMainWidgetCbKey", static_cast<HomeworkWidget *>(widget()),
            [key](HomeworkWidget *w) { w->setReloadMainWidgetCbKey(key); });
}
