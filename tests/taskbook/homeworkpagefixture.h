#pragma once
// What the homework page tests share: a test HTTP server that serves the homework pages and
// the upload endpoint, a page that calls the bridge "myHomework" as the service's pages do
// and records every callback, and helpers that run scripts in a view and wait for them.

#include "enginecore/coreenginecontrol.h"
#include "homeworkservice.h"
#include "homeworkwidget.h"
#include "testenv.h"
#include "widgetkit/vunwebpage.h"
#include "widgetkit/vunwebview.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QtTest>

namespace PageFixture {

// A homework page: takes the bridge, and records window.vunClientAPI.callback's arguments.
inline QByteArray page(const QByteArray &body = QByteArray())
{
    return "<!DOCTYPE html><html><head><script>"
           "window.calls = [];"
           "window.vunClientAPI = { callback: function () {"
           "  window.calls.push(Array.prototype.slice.call(arguments)); } };"
           "new QWebChannel(qt.webChannelTransport, function (channel) {"
           "  window.hw = channel.objects.myHomework;"
           "  document.title = window.hw ? 'bridge' : 'no bridge';"
           "});"
           "</script></head><body>"
        + body + "</body></html>";
}

// Runs `script` in the view's page and returns its value.
inline QVariant eval(VunWebView *view, const QString &script)
{
    QVariant result;
    bool done = false;
    view->page()->runJavaScript(script, [&](const QVariant &value) {
        result = value;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 10000))
        qWarning("script did not end: %s", qPrintable(script));
    return result;
}

// The callbacks the page has received so far, each as an array of its arguments.
inline QJsonArray calls(VunWebView *view)
{
    return QJsonDocument::fromJson(eval(view, "JSON.stringify(window.calls)").toString().toUtf8())
        .array();
}

// Calls the bridge's `method` with `arguments` (script text) and returns once the client has
// run it: the channel answers a call that passes a function after the slot has returned.
inline bool callBridge(VunWebView *view, const QString &method, const QString &arguments)
{
    eval(view,
         QStringLiteral(
             "window.answered = false; hw.%1(%2, function () { window.answered = true; })")
             .arg(method, arguments));
    return QTest::qWaitFor([view] { return eval(view, "window.answered").toBool(); }, 10000);
}

inline bool waitForBridge(VunWebView *view)
{
    return QTest::qWaitFor([view] { return view->page()->title() == QLatin1String("bridge"); },
                           20000);
}

// The list widget that the tests of one program share. A new view costs seconds (its own
// renderer), and so does each new page: open() keeps the page as long as it is the service's
// list page with its bridge, and empties its record of callbacks; else it loads the list page
// anew. Either way the widget has no reload key. A test may delete the widget; the next
// open() makes another.
struct ListWidget
{
    QPointer<HomeworkWidget> widget;

    ~ListWidget() { delete widget.data(); }

    HomeworkWidget *open(bool inClassroom = false)
    {
        if (!widget) {
            widget = new HomeworkWidget;
            widget->resize(400, 300);
            widget->show();
        }
        widget->setIsInClassroom(inClassroom);
        widget->setReloadMainWidgetCbKey(QString());
        VunWebView *view = widget->getWebView();
        if (view->page()->title() == QLatin1String("bridge")
            && eval(view, "window.calls = []; window.hw !== undefined").toBool())
            return widget;
        eval(view, "document.title = 'leaving'"); // not to be taken for the new page's bridge
        widget->loadHomeworkListUrl("12", "student");
        if (!waitForBridge(view))
            qWarning("the list page did not take its bridge");
        return widget;
    }
};

// The service with the list, classroom and sub pages that call the bridge.
struct Service : HomeworkService
{
    bool start()
    {
        if (!HomeworkService::start())
            return false;
        for (const char *path :
             { "/client/homework/index_im.html", "/client/homework/index_room.html",
               "/client/homework/sub/index.html" })
            setPage(path, page());
        return true;
    }
};

} // namespace PageFixture
