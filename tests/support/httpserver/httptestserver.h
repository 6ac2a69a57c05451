#pragma once
// An HTTP/1.1 server for tests, listening on 127.0.0.1 on a port the system chooses, plain or
// TLS. Paths are answered from resources set by the test: content with HEAD and single byte
// ranges, redirects, error statuses, and misbehaviours (stall, connection reset, no
// Content-Length, a range ignored, a body cut short), or held unanswered until the test
// answers. Every request is recorded.
//
// Lives in the thread that creates it; clients in the same thread are served while that
// thread runs an event loop (nested loops included).

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QPointer>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>
#include <QUrl>

class QTcpSocket;

class HttpTestServer : public QTcpServer
{
    Q_OBJECT

public:
    struct Request
    {
        QByteArray method;
        QByteArray path; // with its query
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };

    struct Resource
    {
        // 200 serves `content`: HEAD gives its length, a GET with "Range: bytes=a-b" gets 206
        // with that slice (416 when it lies outside), other GETs the whole content.
        // Any other status is answered as it stands, with `location` when it is set.
        int status = 200;
        QByteArray content;
        QByteArray location;
        QList<QPair<QByteArray, QByteArray>> headers; // added to the answer
        bool omitContentLength = false; // no length; the connection closes after the body
        bool ignoreRange = false; // 200 with the whole content even to a range request
        qint64 bodyLimit = -1; // each body cut to this many bytes (length to match)
        qint64 stallAfter = -1; // body bytes sent, then nothing more (the connection stays)
        qint64 resetAfter = -1; // body bytes sent, then the connection is reset
        bool hold = false; // no answer until answerHeld(), if ever (the connection stays)
    };

    explicit HttpTestServer(QObject *parent = nullptr);

    // Plain HTTP on 127.0.0.1.
    bool start();
    // HTTPS on 127.0.0.1 with this certificate and key.
    bool startTls(const QSslCertificate &certificate, const QSslKey &key);

    // "http://127.0.0.1:<port>" + path (https for a TLS server).
    QUrl url(const QString &path) const;

    // Answers `path` (path and query as requested) with `resource`; `method` limits it to one
    // method, which wins over a resource for every method.
    void setResource(const QString &path, const Resource &resource, const QByteArray &method = {});
    void setContent(const QString &path, const QByteArray &content);
    // `path` answers with `status` and a Location to path + "/hop2", which redirects to
    // "/hop3", ..., so that `count` redirects lead to `target`. Every request on the way
    // takes the next hop, whichever client sends it.
    void setRedirectChain(const QString &path, int count, const QString &target, int status = 302,
                          const QByteArray &method = {});

    // A request to a resource with `hold` waits for its answer.
    bool holding() const;
    // Answers every request that waits with `resource`.
    void answerHeld(const Resource &resource);

    QList<Request> requests() const { return m_requests; }
    // The recorded requests of one method and path.
    QList<Request> requests(const QByteArray &method, const QString &path) const;
    void clearRequests() { m_requests.clear(); }

signals:
    void requestReceived(const HttpTestServer::Request &request);

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    void readRequests(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const Request &request);
    void send(QTcpSocket *socket, const Request &request, const Resource &resource);
    const Resource *findResource(const Request &request) const;
    static void resetConnection(QTcpSocket *socket);

    bool m_tls = false;
    QSslCertificate m_certificate;
    QSslKey m_key;
    QMap<QPair<QByteArray, QString>, Resource> m_resources;
    QList<Request> m_requests;
    QMap<QTcpSocket *, QByteArray> m_buffers;
    QList<QTcpSocket *> m_silent; // stalled or closing: further input is ignored
    QList<QPair<QPointer<QTcpSocket>, Request>> m_held;
};
