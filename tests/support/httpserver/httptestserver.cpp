/*
 * Serves configured resources over HTTP/1.1 on the loopback interface, plain or with TLS, and can
 * misbehave on request by holding, cutting short, stalling or resetting an answer. Each accepted
 * socket feeds a buffer of its own, from which complete requests are cut, recorded, announced by a
 * signal and then answered or held. A socket listed in m_silent gets no further answers; that
 * entry and the buffer are dropped when it disconnects. Everything runs from socket signals, so
 * the thread needs a running event loop, and URLs are valid only once the server has been started.
 */
#include "httptestserver.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QSslSocket>
#include <QTcpSocket>
#include <sys/socket.h>

namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 206:
        return "Partial Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 303:
        return "See Other";
    case 305:
        return "Use Proxy";
    case 307:
        return "Temporary Redirect";
    case 308:
        return "Permanent Redirect";
    case 404:
        return "Not Found";
    case 416:
        return "Range Not Satisfiable";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

// A single range "bytes=a-b", "bytes=a-" or "bytes=-n" over `size` bytes; false when the value
// is not such a range or it lies outside the content.
bool parseRange(const QByteArray &value, qint64 size, qint64 *first, qint64 *last)
{
    // Both numbers may be missing here, so "bytes=-" matches and is refused by the next check. A
    // list such as "bytes=0-1,4-5" does not match at all.
    static const QRegularExpression pattern(QStringLiteral("^bytes=(\\d*)-(\\d*)$"));
    const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(value.trimmed()));
    if (!match.hasMatch() || (match.captured(1).isEmpty() && match.captured(2).isEmpty()))
        return false;
    // "bytes=-4" over 10 bytes gives 6 to 9, and a suffix longer than the content gives all of it.
    // In the other branch "bytes=4-99" is cut to 4 to 9.
    if (match.captured(1).isEmpty()) {
        const qint64 suffix = match.captured(2).toLongLong();
        *first = qMax<qint64>(0, size - suffix);
        *last = size - 1;
    } else {
        *first = match.captured(1).toLongLong();
        *last = match.captured(2).isEmpty() ? size - 1
                                            : qMin(size - 1, match.captured(2).toLongLong());
    }
    // Over 10 bytes, "bytes=10-" and "bytes=-0" both give first 10 and last 9 and fail here, as
    // does every suffix of empty content.
    return *first <= *last && *first < size;
}

} // namespace

HttpTestServer::HttpTestServer(QObject *parent)
    : QTcpServer(parent)
{
}

bool HttpTestServer::start()
{
    m_tls = false;
    // Port 0 lets the system choose a free port, which url() then reads from serverPort().
    return listen(QHostAddress::LocalHost, 0);
}

bool HttpTestServer::startTls(const QSslCertificate &certificate, const QSslKey &key)
{
    // Stored before listening, because incomingConnection() reads all three for each new socket.
    m_tls = true;
    m_certificate = certificate;
    m_key = key;
    return listen(QHostAddress::LocalHost, 0);
}

QUrl HttpTestServer::url(const QString &path) const
{
    return QUrl(QStringLiteral("%1://127.0.0.1:%2%3")
                    .arg(m_tls ? QStringLiteral("https") : QStringLiteral("http"))
                    .arg(serverPort())
                    .arg(path));
}

void HttpTestServer::setResource(const QString &path, const Resource &resource,
                                 const QByteArray &method)
{
    // A second call with the same method and path replaces the resource. An empty method serves as
    // the entry for any method, see findResource().
    m_resources.insert(qMakePair(method, path), resource);
}

void HttpTestServer::setContent(const QString &path, const QByteArray &content)
{
    Resource resource;
    resource.content = content;
    setResource(path, resource);
}

void HttpTestServer::setRedirectChain(const QString &path, int count, const QString &target,
                                      int status, const QByteArray &method)
{
    // With path "/a" and count 3 the hops are /a, /a/hop2, /a/hop3 and then the target. A count of
    // 0 registers nothing.
    for (int hop = 1; hop <= count; ++hop) {
        const QString from = hop == 1 ? path : path + QStringLiteral("/hop%1").arg(hop);
        const QString to = hop == count ? target : path + QStringLiteral("/hop%1").arg(hop + 1);
        Resource resource;
        resource.status = status;
        // The absolute URL contains the port, so the server must be listening before a chain is
        // set up. The target is a path on this same server.
        resource.location = url(to).toEncoded();
        setResource(from, resource, method);
    }
}

QList<HttpTestServer::Request> HttpTestServer::requests(const QByteArray &method,
                                                        const QString &path) const
{
    QList<Request> found;
    for (const Request &request : m_requests) {
        // The path is compared as it stood in the request line, so a query string or
        // percent-encoding has to be given exactly as sent.
        if (request.method == method && request.path == path.toUtf8())
            found.append(request);
    }
    return found;
}

// Replaces QTcpServer's own handling so that a TLS socket can be made from the descriptor. The
// sockets are children of the server and go with it at the latest.
void HttpTestServer::incomingConnection(qintptr socketDescriptor)
{
    QTcpSocket *socket = nullptr;
    if (m_tls) {
        auto *ssl = new QSslSocket(this);
        if (!ssl->setSocketDescriptor(socketDescriptor)) {
            delete ssl;
            return;
        }
        ssl->setLocalCertificate(m_certificate);
        ssl->setPrivateKey(m_key);
        ssl->setPeerVerifyMode(QSslSocket::VerifyNone);
        // The handshake goes on asynchronously, and readyRead then delivers decrypted data, so
        // both kinds of socket share the code below.
        ssl->startServerEncryption();
        socket = ssl;
    } else {
        socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(socketDescriptor)) {
            delete socket;
            return;
        }
    }
    connect(socket, &QTcpSocket::readyRead, this, [this, socket]() { readRequests(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket]() {
        // Both containers go by the socket's address, which a later socket could get again. Held
        // requests need no cleaning here, as their QPointer turns null.
        m_buffers.remove(socket);
        m_silent.removeAll(socket);
        socket->deleteLater();
    });
}

void HttpTestServer::readRequests(QTcpSocket *socket)
{
    // One read may bring part of a request or several at once, so the data is collected and the
    // loop takes out as many complete requests as there are.
    m_buffers[socket] += socket->readAll();
    // Answering may close the socket, which drops its buffer: look it up afresh each time.
    while (m_buffers.contains(socket) && !m_silent.contains(socket)) {
        QByteArray &buffer = m_buffers[socket];
        const int headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        // Splitting at the line feed leaves a carriage return on each line, which trimmed()
        // removes.
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        Request request;
        request.method = requestLine.value(0);
        request.path = requestLine.value(1);
        for (int i = 1; i < lines.size(); ++i) {
            // Only the first colon separates, so a value with a colon of its own stays whole.
            // Names are put in lower case because the lookups for "range" and "content-length"
            // rely on it.
            const int colon = lines.at(i).indexOf(':');
            if (colon > 0) {
                request.headers.insert(lines.at(i).left(colon).trimmed().toLower(),
                                       lines.at(i).mid(colon + 1).trimmed());
            }
        }
        const int bodyLength = request.headers.value("content-length").toInt();
        // Nothing has been removed from the buffer yet, so the request is simply parsed again when
        // more data arrives. The 4 is the length of the blank-line separator.
        if (buffer.size() < headerEnd + 4 + bodyLength)
            return;
        request.body = buffer.mid(headerEnd + 4, bodyLength);
        // Taken out before answering, so a following request starts at the front and this one is
        // not handled twice.
        buffer.remove(0, headerEnd + 4 + bodyLength);
        // Recorded before the signal, so a slot already finds the request through requests().
        m_requests.append(request);
        emit requestReceived(request);
        answer(socket, request);
    }
}

const HttpTestServer::Resource *HttpTestServer::findResource(const Request &request) const
{
    const QString path = QString::fromUtf8(request.path);
    // An entry for the exact method wins over one for any method. The returned pointer leads into
    // m_resources and must be used before that container changes.
    auto it = m_resources.constFind(qMakePair(request.method, path));
    if (it == m_resources.constEnd())
        it = m_resources.constFind(qMakePair(QByteArray(), path));
    return it == m_resources.constEnd() ? nullptr : &it.value();
}

void HttpTestServer::answer(QTcpSocket *socket, const Request &request)
{
    static const Resource notFound = [] {
        Resource resource;
        resource.status = 404;
        resource.content = "not found";
        return resource;
    }();
    const Resource *found = findResource(request);
    const Resource &resource = found ? *found : notFound;
    if (resource.hold) {
        // Only the socket and the request are remembered; the content comes later from
        // answerHeld().
        m_held.append(qMakePair(QPointer<QTcpSocket>(socket), request));
        return;
    }
    send(socket, request, resource);
}

bool HttpTestServer::holding() const
{
    // A held request whose client has gone does not count, because its pointer is null by then.
    for (const auto &held : m_held) {
        if (held.first)
            return true;
    }
    return false;
}

void HttpTestServer::answerHeld(const Resource &resource)
{
    // The list is copied and cleared first, so a request that comes to be held during the sending
    // lands in the new list and is not lost.
    const auto held = m_held;
    m_held.clear();
    for (const auto &waiting : held) {
        if (waiting.first)
            send(waiting.first, waiting.second, resource);
    }
}

// The range is applied first, then bodyLimit, and Content-Length counts what is left. Stalling and
// resetting come after the head: with 100 bytes and stallAfter 40, the head promises 100 and 40
// arrive.
void HttpTestServer::send(QTcpSocket *socket, const Request &request, const Resource &resource)
{
    const bool head = request.method == "HEAD";
    int status = resource.status;
    QByteArray body = resource.content;
    QList<QPair<QByteArray, QByteArray>> headers = resource.headers;
    if (status == 200) {
        headers.append(qMakePair<QByteArray, QByteArray>("Accept-Ranges", "bytes"));
        const QByteArray range = request.headers.value("range");
        if (!head && !range.isEmpty() && !resource.ignoreRange) {
            qint64 first = 0, last = 0;
            const qint64 size = resource.content.size();
            if (parseRange(range, size, &first, &last)) {
                status = 206;
                // "bytes=2-5" over 10 bytes takes 4 bytes from offset 2 and is reported as "bytes
                // 2-5/10".
                body = resource.content.mid(int(first), int(last - first + 1));
                headers.append(qMakePair<QByteArray, QByteArray>(
                    "Content-Range",
                    QByteArray("bytes ") + QByteArray::number(first) + '-'
                        + QByteArray::number(last) + '/' + QByteArray::number(size)));
            } else {
                status = 416;
                body.clear();
                headers.append(qMakePair<QByteArray, QByteArray>(
                    "Content-Range", "bytes */" + QByteArray::number(size)));
            }
        }
    }
    if (!resource.location.isEmpty())
        headers.append(qMakePair<QByteArray, QByteArray>("Location", resource.location));
    // Content-Range is already set, so a limit makes the body shorter than the range it names.
    if (resource.bodyLimit >= 0)
        body = body.left(int(resource.bodyLimit));

    QByteArray answerHead
        = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    for (const auto &header : qAsConst(headers))
        answerHead += header.first + ": " + header.second + "\r\n";
    // Without a length the client can only recognise the end of the body by the connection
    // closing, so the paths below disconnect.
    if (!resource.omitContentLength)
        answerHead += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    else
        answerHead += "Connection: close\r\n";
    answerHead += "\r\n";
    socket->write(answerHead);
    if (head) {
        if (resource.omitContentLength) {
            // Must come before disconnecting: that can emit disconnected at once, and its handler
            // would otherwise have cleared the list before the entry was added.
            m_silent.append(socket);
            socket->disconnectFromHost();
        }
        return;
    }

    if (resource.stallAfter >= 0 && resource.stallAfter < body.size()) {
        socket->write(body.left(int(resource.stallAfter)));
        m_silent.append(socket);
        return;
    }
    if (resource.resetAfter >= 0 && resource.resetAfter < body.size()) {
        socket->write(body.left(int(resource.resetAfter)));
        m_silent.append(socket);
        auto resetWhenSent = [socket]() {
            const auto *ssl = qobject_cast<QSslSocket *>(socket);
            // Aborting throws away unsent data, so the reset waits until the partial body is out.
            // With TLS the encrypted bytes form a second queue that must be empty too.
            if (socket->bytesToWrite() == 0 && (!ssl || ssl->encryptedBytesToWrite() == 0))
                resetConnection(socket);
        };
        connect(socket, &QTcpSocket::bytesWritten, socket, resetWhenSent);
        if (auto *ssl = qobject_cast<QSslSocket *>(socket))
            connect(ssl, &QSslSocket::encryptedBytesWritten, socket, resetWhenSent);
        socket->flush();
        // If flush() has already written everything, no further signal may come, so the check is
        // also queued once. That keeps the abort out of the running readRequests() loop as well.
        QMetaObject::invokeMethod(socket, resetWhenSent, Qt::QueuedConnection);
        return;
    }
    socket->write(body);
    if (resource.omitContentLength) {
        m_silent.append(socket);
        socket->disconnectFromHost();
    }
}

void HttpTestServer::resetConnection(QTcpSocket *socket)
{
    // The check can fire more than once for a socket; after the first abort it is no longer
    // connected and has no descriptor to set options on.
    if (socket->state() != QAbstractSocket::ConnectedState)
        return;
    // A zero linger time makes the close send a reset instead of an orderly end.
    const struct linger lingerOption = { 1, 0 };
    ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &lingerOption,
                 sizeof lingerOption);
    socket->abort();
}
