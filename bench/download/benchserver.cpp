#include "benchserver.h"

#include "freeport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTextStream>
#include <QThread>

namespace {

bool waitForPort(quint16 port)
{
    // A refused connection fails at once, so the usual wait is about 5 s at most; if every attempt
    // also runs into its 100 ms limit, it is about 15 s.
    for (int i = 0; i < 100; ++i) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (socket.waitForConnected(100))
            return true;
        QThread::msleep(50);
    }
    return false;
}

} // namespace

bool writeRandomFile(const QString &path, qint64 size, quint32 seed)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QRandomGenerator generator(seed);
    QByteArray chunk(8 * 1024 * 1024, Qt::Uninitialized);
    for (qint64 written = 0; written < size; written += chunk.size()) {
        generator.fillRange(reinterpret_cast<quint32 *>(chunk.data()), chunk.size() / 4);
        // The last chunk is cut to what is left: 20 MiB are written as 8, 8 and 4 MiB. A size of 0
        // leaves an empty file and still returns true.
        const qint64 length = qMin<qint64>(chunk.size(), size - written);
        if (file.write(chunk.constData(), length) != length)
            return false;
    }
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return true;
}

QByteArray fileMd5(const QString &path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Md5);
    return file.open(QIODevice::ReadOnly) && hash.addData(&file) ? hash.result().toHex()
                                                                 : QByteArray();
}

bool programInstalled(const char *program)
{
    // /usr/sbin is often missing from an ordinary user's PATH although nginx is installed there,
    // hence the search in fixed folders before the one in PATH.
    return !QStandardPaths::findExecutable(program, { "/usr/sbin", "/usr/bin" }).isEmpty()
        || !QStandardPaths::findExecutable(program).isEmpty();
}

BenchNginx::~BenchNginx()
{
    stop();
}

bool BenchNginx::start(const QString &workFolder, const QString &root)
{
    const QDir work(workFolder);
    m_port = freePort();
    const QString conf = work.filePath("nginx.conf");
    {
        QFile file(conf);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        // One worker's sendfile also carries the loopback's receive work, about 0.3 s of CPU
        // per GiB: a worker that takes both connections of a two-connection download is the
        // slowest part of the run. Without reuseport one worker accepted both in most runs;
        // with it each worker has a listening socket of its own and the kernel spreads the
        // connections over eight of them, so a client is rarely measured against half a
        // server.
        QTextStream(&file) << "worker_processes 8;\n"
                           << "daemon off;\n"
                           << "pid " << work.filePath("nginx.pid") << ";\n"
                           << "error_log " << work.filePath("error.log") << ";\n"
                           << "events { worker_connections 64; }\n"
                           << "http {\n"
                           << "  access_log off;\n"
                           << "  sendfile on;\n"
                           << "  client_body_temp_path " << work.filePath("body") << ";\n"
                           << "  proxy_temp_path " << work.filePath("proxy") << ";\n"
                           << "  fastcgi_temp_path " << work.filePath("fastcgi") << ";\n"
                           << "  uwsgi_temp_path " << work.filePath("uwsgi") << ";\n"
                           << "  scgi_temp_path " << work.filePath("scgi") << ";\n"
                           << "  server { listen 127.0.0.1:" << m_port << " reuseport; root "
                           << root << "; }\n"
                           << "}\n";
    }
    m_process.setProcessChannelMode(QProcess::ForwardedChannels);
    m_process.start("nginx", { "-p", workFolder, "-c", conf, "-e", work.filePath("error.log") });
    return m_process.waitForStarted() && waitForPort(m_port);
}

void BenchNginx::stop()
{
    // Makes a second call harmless, as when a benchmark stops the server itself and the destructor
    // follows.
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    m_process.waitForFinished(10000);
}
