#pragma once
// What the homework page tests share: a test HTTP server that serves the homework pages and
// the upload endpoint, a page that calls the bridge "myHomework" as the service's pages do
// and records every callback, and helpers that run scripts in a view and wait for them.

#include "enginecore/coreenginecontrol.h"
#include "httptestserver.h"
#include "testenv.h"
#include "widgetkit/vunwebpage.h"
#include "widgetkit/vunwebview.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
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

inline bool waitForBridge(VunWebView *view)
{
    return QTest::qWaitFor([view] { return view->page()->title() == QLatin1String("bridge"); },
                           20000);
}

struct Service
{
    HttpTestServer server;

    bool start()
    {
        if (!server.start())
            return false;
        QString base = server.url("/").toString();
        base.chop(1);
        VunEngine::CoreEngineControl::setServerUrl(base);
        for (const char *path :
             { "/client/homework/index_im.html", "/client/homework/index_room.html",
               "/client/homework/sub/index.html" })
            setPage(path, page());
        // The server answers exact paths; the pages are asked for with queries.
        QObject::connect(&server, &HttpTestServer::requestReceived, &server,
                         [this](const HttpTestServer::Request &request) {
                             const QByteArray path = request.path.split('?').constFirst();
                             if (pages.contains(path) && path != request.path)
                                 server.setContent(request.path, pages.value(path));
                         });
        return true;
    }
    // Serves `content` at `path` whatever query it is asked with.
    void setPage(const QByteArray &path, const QByteArray &content)
    {
        pages.insert(path, content);
        server.setContent(path, content);
    }
    QMap<QByteArray, QByteArray> pages;
    QString url(const QString &path) const { return server.url(path).toString(); }
};

} // namespace PageFixture
