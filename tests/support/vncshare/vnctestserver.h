#pragma once
// A real VNC server for tests: Xtigervnc on a display it picks itself, its VNC port a free
// one on 127.0.0.1 only, VNC authentication with a password file made by tigervncpasswd.
// Lives as long as this object; stopped by its process id.

#include <QColor>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class VncTestServer
{
public:
    VncTestServer();
    ~VncTestServer();

    // False, with errorString(), when the programs are missing or the server does not come
    // up within a few seconds.
    bool start(const QString &password, int width = 320, int height = 200);
    void stop();

    quint16 port() const { return m_port; }
    // The X display of the server, ":<n>".
    QString display() const { return m_display; }
    // Paints the server's root window in one colour (xsetroot).
    bool setRootColour(const QColor &colour);
    // What the server has written to its standard error so far.
    QString log();
    QString errorString() const { return m_error; }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
    QString m_display;
    QString m_log;
    QString m_error;
};
