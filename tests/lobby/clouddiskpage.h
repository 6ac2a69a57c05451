#pragma once
// The cloud-disk page of the tests: both disks served by an HttpTestServer at "serverUrl".
// Its script finds the bridge (title "bridge"), and its refresh() counts in the title.

#include "enginecore.h"
#include "httptestserver.h"

#include <QString>

namespace CloudDiskTestPage {

inline const char *html()
{
    return "<!DOCTYPE html><html><head><script>"
           "var refreshed = 0;"
           "function refresh() { refreshed++; document.title = 'refreshed ' + refreshed; }"
           "new QWebChannel(qt.webChannelTransport, function (channel) {"
           "    window.bridge = channel.objects.myCloudDiskWindow;"
           "    document.title = window.bridge ? 'bridge' : 'no bridge';"
           "});"
           "</script></head><body>disk</body></html>";
}

inline QString pagePath(int type)
{
    return QStringLiteral("/clouddisk/index.html?type=%1").arg(type);
}

// Serves both pages and points the core engine's "serverUrl" at the server.
inline void serve(HttpTestServer &server)
{
    HttpTestServer::Resource page;
    page.content = html();
    page.headers = { { "Content-Type", "text/html; charset=utf-8" } };
    server.setResource(pagePath(1), page);
    server.setResource(pagePath(2), page);
    VunEngine::CoreEngineControl::setServerUrl(server.url("").toString());
}

} // namespace CloudDiskTestPage
