/*
 * Runs nginx as a child process with a configuration written on the spot. start() finds the
 * program, picks a port, writes the configuration, launches nginx and returns true only once the
 * port accepts connections. Everything nginx writes goes to the temporary folder, from which
 * start() takes error messages and accessLog() takes requests. stop() ends the child and is also
 * run by the destructor and by a failed start.
 */
#include "nginxserver.h"

#include "freeport.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QHostAddress>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QThread>

namespace {

// Only a TCP connection is tried and no request is sent, so polling adds no line to the access
// log.
bool answers(quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    return socket.waitForConnected(200);
}

} // namespace

NginxServer::NginxServer() = default;

NginxServer::~NginxServer()
{
    stop();
}

bool NginxServer::start(const QString &root, const QStringList &extraDirectives)
{
    const QString program = QStandardPaths::findExecutable(
        QStringLiteral("nginx"), { QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin") });
    if (program.isEmpty()) {
        m_error = QStringLiteral("nginx is not installed (Debian package nginx-light)");
        return false;
    }
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    m_port = freePort();
    const QString dir = m_dir.path();
    // One process in the foreground: it runs as the test's user and ends with its pid.
    QString configuration = QStringLiteral(
        "daemon off;\nmaster_process off;\nworker_processes 1;\npid %1/nginx.pid;\n"
        "error_log %1/error.log;\nevents { worker_connections 64; }\n"
        "http {\n  log_format access '$request_method $request_uri $status';\n"
        "  access_log %1/access.log access;\n"
        "  client_body_temp_path %1/body;\n  proxy_temp_path %1/proxy;\n"
        "  fastcgi_temp_path %1/fastcgi;\n  uwsgi_temp_path %1/uwsgi;\n"
        "  scgi_temp_path %1/scgi;\n  default_type application/octet-stream;\n"
        "  server {\n    listen 127.0.0.1:%2;\n    root %3;\n");
    configuration = configuration.arg(dir).arg(m_port).arg(root);
    // The text so far ends inside the open server block, so the directives land there; the two
    // closing braces follow.
    for (const QString &directive : extraDirectives)
        configuration += QStringLiteral("    %1\n").arg(directive);
    configuration += QStringLiteral("  }\n}\n");
    QFile file(dir + QStringLiteral("/nginx.conf"));
    if (!file.open(QIODevice::WriteOnly) || file.write(configuration.toUtf8()) < 0) {
        m_error = QStringLiteral("cannot write the configuration");
        return false;
    }
    // Closing flushes the buffered text to disk, which must happen before nginx reads the file.
    file.close();

    // Merging lets readAll() below also return what nginx prints to standard error.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    // With -e, errors met before the configuration is parsed go to this folder too, not to the
    // built-in log path.
    m_process.start(program,
                    { QStringLiteral("-p"), dir, QStringLiteral("-e"), dir + "/error.log",
                      QStringLiteral("-c"), dir + QStringLiteral("/nginx.conf") });
    if (!m_process.waitForStarted(5000)) {
        m_error = m_process.errorString();
        return false;
    }
    // A started process may not be listening yet, so the port is polled for up to 10 seconds, with
    // a 20 ms pause between tries.
    QDeadlineTimer deadline(10000);
    while (!answers(m_port)) {
        if (m_process.state() != QProcess::Running || deadline.hasExpired()) {
            QFile log(dir + QStringLiteral("/error.log"));
            log.open(QIODevice::ReadOnly);
            // Collected before stop(): the process output first, then the error log.
            m_error = QString::fromUtf8(m_process.readAll() + log.readAll());
            stop();
            return false;
        }
        QThread::msleep(20);
    }
    return true;
}

void NginxServer::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate(); // SIGTERM to its pid: a fast shutdown
    // Gives nginx 5 seconds to end by itself, then kills it and waits again so that the child is
    // reaped.
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QUrl NginxServer::url(const QString &path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path));
}

QStringList NginxServer::accessLog() const
{
    // A log that cannot be opened, such as before the first start, gives an empty list.
    QFile log(m_dir.path() + QStringLiteral("/access.log"));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
