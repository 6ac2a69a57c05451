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
    // Runs `call` on the widget from the event loop, if the widget still exists then and the
    // calling document is trusted; the widget learns which document made the call.
    template<typename Widget, typename Call>
    void forward(const char *method, Widget *widget, Call call)
    {
        if (!admit(method))
            return;
        QPointer<Widget> guard(widget);
        const QString document = callingDocument();
        QMetaObject::invokeMethod(
            widget,
            [guard, call, document] {
                if (!guard)
                    return;
                guard->setCallingDocument(document);
                call(guard.data());
                if (guard)
                    guard->setCallingDocument(QString());
            },
            Qt::QueuedConnection);
    }

    HomeworkBaseWidget *widget() const;
};
