#pragma once
// The homework service of the taskbook tests: a test HTTP server whose address is the core
// engine's server address. It serves pages whatever query they are asked with, the images
// below "/homework/", and records the uploads.

#include "enginecore/coreenginecontrol.h"
#include "httptestserver.h"

#include <QMap>

struct HomeworkService
{
    HttpTestServer server;
    QMap<QByteArray, QByteArray> pages;

    bool start()
    {
        if (!server.start())
            return false;
        QString base = server.url("/").toString();
        base.chop(1);
        VunEngine::CoreEngineControl::setServerUrl(base);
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
    QString url(const QString &path) const { return server.url(path).toString(); }

    void setImage(const QString &path, const QString &name, const QByteArray &bytes)
    {
        server.setContent("/homework/" + path + "/" + name, bytes);
    }
    int downloads() const
    {
        int count = 0;
        for (const HttpTestServer::Request &request : server.requests())
            if (request.method == "GET")
                ++count;
        return count;
    }
    QList<HttpTestServer::Request> uploads() const
    {
        return server.requests("POST", "/homework/upload");
    }
};
