#pragma once
// One connection of a VNC viewer to a server, run by libvncclient on a thread of its own:
// it connects and authenticates (VNC authentication with the given password), then hands
// every completed framebuffer update on as a picture. The object lives on the thread that
// made it; its signals arrive there queued. Deleting it ends the connection and waits for
// its thread.

#include <QAtomicInt>
#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>

class QThread;

class VncSession : public QObject
{
    Q_OBJECT

public:
    enum class State { Connecting, Connected, Ended };

    VncSession(const QString &host, quint16 port, const QString &password,
               QObject *parent = nullptr);
    ~VncSession() override;

    void start();
    // Ends the connection; ended follows.
    void stop();
    State state() const { return m_state; }

signals:
    void connected();
    void frameReady(const QImage &frame);
    // `established`: whether the connection and its authentication had succeeded.
    void ended(bool established);

private:
    void run();

    QByteArray m_host;
    quint16 m_port;
    QByteArray m_password;
    QAtomicInt m_stop { 0 };
    QThread *m_thread = nullptr;
    State m_state = State::Connecting;

    friend struct VncSessionCallbacks;
};
