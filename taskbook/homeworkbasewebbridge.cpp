#include "homeworkbasewebbridge.h"

#include "homeworkbasewidget.h"

HomeworkBaseWebBridge::HomeworkBaseWebBridge(VunWebView *view, HomeworkBaseWidget *widget)
    : VunWebBridge(view, widget)
{
}

// The cast is unchecked and relies on the parent staying the widget given to the constructor.
HomeworkBaseWidget *HomeworkBaseWebBridge::widget() const
{
    return static_cast<HomeworkBaseWidget *>(parent());
}

void HomeworkBaseWebBridge::imgsUpload(const QString &json, const QString &key)
{
    forward("imgsUpload", widget(),
            [json, key](HomeworkBaseWidget *w) { w->imgsUpload(json, key); });
}

void HomeworkBaseWebBridge::imgEdit(const QString &json, const QString &key)
{
    forward("imgEdit", widget(), [json, key](HomeworkBaseWidget *w) { w->imgEdit(json, key); });
}

void HomeworkBaseWebBridge::imgsView(const QString &json, const QString &key)
{
    forward("imgsView", widget(), [json, key](HomeworkBaseWidget *w) { w->imgsView(json, key); });
}
