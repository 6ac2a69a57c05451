#pragma once
// What the download benchmarks share around the measured runs: files of random bytes to
// serve, their MD5 for checking what a tool wrote, the peer programs' presence, and nginx
// serving a folder on 127.0.0.1 with one fixed configuration, so that every download
// benchmark measures against the same server.

#include <QByteArray>
#include <QProcess>
#include <QString>

// Writes `size` random bytes from `seed`, readable by everyone (nginx's workers may run as
// another user).
bool writeRandomFile(const QString &path, qint64 size, quint32 seed);

// The MD5 of a file in hexadecimal; empty when it cannot be read.
QByteArray fileMd5(const QString &path);

// Whether `program` is on the path or in the system's sbin/bin folders.
bool programInstalled(const char *program);

// nginx serving `root` until stop() or destruction; its configuration, pid and logs live in
// `workFolder`, which must be readable and searchable by others.
class BenchNginx
{
public:
    ~BenchNginx();
    bool start(const QString &workFolder, const QString &root);
    void stop();
    quint16 port() const { return m_port; }

private:
    QProcess m_process;
    quint16 m_port = 0;
};
