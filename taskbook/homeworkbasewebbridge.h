#pragma once
// The bridge object "myHomework" of the homework pages: the protocol methods every homework
// page offers, handed to the owning widget. Each call is passed on queued, so that the
// widget's modal dialogs and boxes never run inside the web channel's dispatch and a window
// that closes while one runs takes nothing down with it. Parent: the owning widget.

#include "widgetkit/vunwebbridge.h"
#include "widgetkit/vunwebview.h"

#include <QPointer>

class HomeworkBaseWidget;

class HomeworkBaseWebBridge : public VunWebBridge
{
    Q_OBJECT

public:
    HomeworkBaseWebBridge(VunWebView *view, HomeworkBaseWidget *widget);

public slots:
    void imgsUpload(const QString &json, const QString &key);
    void imgEdit(const QString &json, const QString &key);
    void imgsView(const QString &json, const QString &key);

protected:
    // Runs `call` on the widget from the event loop, if the widget still exists then.
    template<typename Widget, typename Call> static void forward(Widget *widget, Call call)
    {
        QPointer<Widget> guard(widget);
        QMetaObject::invokeMethod(
            widget,
            [guard, call] {
                if (guard)
                    call(guard.data());
            },
            Qt::QueuedConnection);
    }

    HomeworkBaseWidget *widget() const;
};
