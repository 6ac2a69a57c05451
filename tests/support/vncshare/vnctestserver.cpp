/*
 * Brings up an X server that also speaks VNC and hands out its port and display. start() goes
 * through fixed stages: find the programs, make the password file, launch the server, wait for its
 * display number; each failure leaves its reason in m_error. The display that start() stores is
 * what setRootColour paints on, so start() has to succeed first. Standard output carries only the
 * display number to start(), while standard error is gathered in m_log by log().
 */
#include "vnctestserver.h"

#include "freeport.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>
#include <signal.h>

VncTestServer::VncTestServer() = default;

VncTestServer::~VncTestServer()
{
    // Stops the server while the temporary folder with its password file still exists; the members
    // go after this body.
    stop();
}

bool VncTestServer::start(const QString &password, int width, int height)
{
    const QString server = QStandardPaths::findExecutable(QStringLiteral("Xtigervnc"));
    const QString passwd = QStandardPaths::findExecutable(QStringLiteral("tigervncpasswd"));
    if (server.isEmpty() || passwd.isEmpty()) {
        m_error = QStringLiteral("Xtigervnc or tigervncpasswd is not installed "
                                 "(tigervnc-standalone-server, tigervnc-tools)");
        return false;
    }
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }

    // tigervncpasswd -f reads the password on standard input and writes the file's content.
    const QString passwordFile = m_dir.filePath(QStringLiteral("passwd"));
    QProcess maker;
    maker.setStandardOutputFile(passwordFile);
    maker.start(passwd, { QStringLiteral("-f") });
    maker.write(password.toUtf8() + '\n');
    // Closing the channel gives the tool the end of its input once the password is written.
    maker.closeWriteChannel();
    // The file's size is checked as well, so an exit code of 0 with nothing written still counts
    // as a failure.
    if (!maker.waitForFinished(5000) || maker.exitCode() != 0 || QFile(passwordFile).size() == 0) {
        m_error = QStringLiteral("tigervncpasswd failed");
        return false;
    }

    m_port = freePort();
    // -displayfd 1: the server picks a free display and writes its number on standard
    // output once it accepts clients; its VNC port listens by then. (A probe connection
    // would show up in the server's log of connections.)
    m_process.start(server,
                    { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-rfbport"),
                      QString::number(m_port), QStringLiteral("-localhost"),
                      QStringLiteral("-interface"), QStringLiteral("127.0.0.1"),
                      QStringLiteral("-SecurityTypes"), QStringLiteral("VncAuth"),
                      QStringLiteral("-PasswordFile"), passwordFile, QStringLiteral("-geometry"),
                      QStringLiteral("%1x%2").arg(width).arg(height), QStringLiteral("-depth"),
                      QStringLiteral("24") });
    if (!m_process.waitForStarted(5000)) {
        m_error = m_process.errorString();
        return false;
    }
    QDeadlineTimer deadline(10000);
    QByteArray out;
    // The number may arrive in pieces, so output is gathered up to the newline. Waiting in slices
    // of 100 ms lets the loop notice a server that has ended, or the 10 second limit.
    while (!out.contains('\n') && !deadline.hasExpired()
           && m_process.state() == QProcess::Running) {
        m_process.waitForReadyRead(100);
        out += m_process.readAllStandardOutput();
    }
    bool ok = false;
    // "12\n" becomes 12 and the display ":12"; a server that ended without output gives no number
    // and fails here.
    const int display = out.trimmed().toInt(&ok);
    if (!ok) {
        m_error = QStringLiteral("Xtigervnc gave no display: ") + log();
        stop();
        return false;
    }
    m_display = QStringLiteral(":%1").arg(display);
    return true;
}

void VncTestServer::stop()
{
    // Makes a second call harmless, such as the destructor's after an explicit stop().
    if (m_process.state() == QProcess::NotRunning)
        return;
    ::kill(static_cast<pid_t>(m_process.processId()), SIGTERM);
    // Five seconds to end on SIGTERM, then SIGKILL, which cannot be ignored.
    if (!m_process.waitForFinished(5000)) {
        ::kill(static_cast<pid_t>(m_process.processId()), SIGKILL);
        m_process.waitForFinished(5000);
    }
    // Moves the last of the standard error into m_log, where later calls of log() still find it.
    log();
}

bool VncTestServer::setRootColour(const QColor &colour)
{
    QProcess setter;
    // colour.name() gives "#rrggbb", so an alpha value is dropped.
    setter.start(
        QStringLiteral("xsetroot"),
        { QStringLiteral("-display"), m_display, QStringLiteral("-solid"), colour.name() });
    return setter.waitForFinished(5000) && setter.exitStatus() == QProcess::NormalExit
        && setter.exitCode() == 0;
}

QString VncTestServer::log()
{
    m_log += QString::fromLocal8Bit(m_process.readAllStandardError());
    return m_log;
}
