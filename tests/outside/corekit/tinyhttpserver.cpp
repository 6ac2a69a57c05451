/*
 * Accepts connections on the event loop, gathers each socket's bytes in a buffer of its own until
 * one whole request is there, records it, and then acts by the mode set at that moment. A test
 * therefore has to keep events running while it waits for an answer.
 */
#include "tinyhttpserver.h"

TinyHttpServer::TinyHttpServer()
    : m_response(response(200, "OK", "ok"))
{
    connect(&m_server, &QTcpServer::newConnection, this, &TinyHttpServer::accept);
    // With no port given the system picks a free one, which url() reads back from the server.
    m_server.listen(QHostAddress::LocalHost);
}

QUrl TinyHttpServer::url(const QString &path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
}

void TinyHttpServer::setResponse(const QByteArray &response, Mode mode)
{
    m_response = response;
    m_mode = mode;
}

void TinyHttpServer::answerHeld(const QByteArray &response)
{
    // The pointer is null if the client hung up while held, since a disconnected socket deletes
    // itself.
    for (const QPointer<QTcpSocket> &socket : qAsConst(m_held)) {
        if (socket) {
            socket->write(response);
            socket->disconnectFromHost();
        }
    }
    m_held.clear();
}

QByteArray TinyHttpServer::response(int status, const QByteArray &reason, const QByteArray &body,
                                    qint64 contentLength)
{
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\nContent-Length: "
        + QByteArray::number(contentLength < 0 ? body.size() : contentLength)
        + "\r\nConnection: close\r\n\r\n" + body;
}

void TinyHttpServer::accept()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void TinyHttpServer::read(QTcpSocket *socket)
{
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    const int end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    qint64 length = 0;
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    for (const QByteArray &line : lines) {
        // The split leaves a '\r' on the line, which trimmed() drops before the conversion.
        if (line.toLower().startsWith("content-length:"))
            length = line.mid(15).trimmed().toLongLong();
    }
    // The 4 is the blank line's "\r\n\r\n": with end 60 and length 5, reading goes on until 69
    // bytes are there.
    if (buffer.size() < end + 4 + length)
        return;
    m_requests.append(buffer);
    m_buffers.remove(socket);
    switch (m_mode) {
    case AnswerAndClose:
        socket->write(m_response);
        socket->disconnectFromHost();
        break;
    case AnswerAndStall:
        socket->write(m_response);
        break;
    case Hold:
        m_held.append(socket);
        break;
    }
}
