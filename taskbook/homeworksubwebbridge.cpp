#include "homeworksubwebbridge.h"

#include "homeworksubwidget.h"

HomeworkSubWebBridge::HomeworkSubWebBridge(VunWebView *view, HomeworkSubWidget *widget)
    : HomeworkBaseWebBridge(view, widget)
{
}

void HomeworkSubWebBridge::reloadMainWidget()
{
    forward("reloadMainWidget", static_cast<HomeworkSubWidget *>(widget()),
            [](HomeworkSubWidget *w) { w->reloadMainWidget(); });
}

void HomeworkSubWebBridge::closeWidget()
{
    forward("closeWidget", static_cast<HomeworkSubWidget *>(widget()),
            [](HomeworkSubWidget *w) { w->closeWidget(); });
}
