#include "messageconnection.h"

#include <QLocalSocket>
#include <QtEndian>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The socket file is private to the user already; the credentials check also refuses a
// peer that got hold of an open descriptor some other way.
bool sameUser(const QLocalSocket *socket)
{
    ucred peer {};
    socklen_t size = sizeof(peer);
    if (getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return false;
    return peer.uid == getuid();
}

} // namespace

MessageConnection::MessageConnection(QLocalSocket *socket, QObject *parent)
    : QObject(parent)
    , m_socket(socket)
{
    m_socket->setParent(this);
    connect(m_socket, &QLocalSocket::disconnected, this, &QObject::deleteLater);
    if (!sameUser(m_socket)) {
        qWarning("single instance: refused a message from another user");
        drop();
        return;
    }
    connect(m_socket, &QLocalSocket::readyRead, this, &MessageConnection::readFrame);
    // A peer that stops half-way must not hold the connection for ever.
    m_idle.setSingleShot(true);
    connect(&m_idle, &QTimer::timeout, this, &MessageConnection::drop);
    m_idle.start(idleTimeoutMs);
    readFrame();
}

void MessageConnection::readFrame()
{
    if (m_done)
        return;
    m_buffer += m_socket->readAll();
    if (m_buffer.size() < 4)
        return;
    const quint32 length = qFromBigEndian<quint32>(m_buffer.constData());
    if (length > maxMessageBytes) {
        qWarning("single instance: refused an over-long message");
        drop();
        return;
    }
    if (quint32(m_buffer.size()) < 4 + length)
        return;
    m_done = true;
    m_idle.stop();
    const QString message = QString::fromUtf8(m_buffer.constData() + 4, int(length));
    m_socket->write("\1", 1);
    m_socket->flush();
    m_socket->disconnectFromServer();
    emit received(message);
}

void MessageConnection::drop()
{
    m_done = true;
    m_idle.stop();
    m_socket->abort();
    deleteLater();
}
