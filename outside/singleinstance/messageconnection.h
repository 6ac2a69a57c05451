#pragma once
// One incoming connection of the single-instance server: reads one length-framed UTF-8
// message, acknowledges it and closes. Owns the socket; deletes itself when done.

#include <QByteArray>
#include <QObject>
#include <QTimer>

class QLocalSocket;

class MessageConnection : public QObject
{
    Q_OBJECT

public:
    // Takes ownership of `socket`. Refuses (closes) a peer of another user at once.
    MessageConnection(QLocalSocket *socket, QObject *parent);

    static constexpr quint32 maxMessageBytes = 1 << 20;
    static constexpr int idleTimeoutMs = 5000;

signals:
    void received(const QString &message);

private:
    void readFrame();
    void drop();

    QLocalSocket *m_socket;
    QByteArray m_buffer;
    QTimer m_idle;
    bool m_done = false;
};
