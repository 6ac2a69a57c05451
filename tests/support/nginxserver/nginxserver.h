#pragma once
// Debian's nginx serving one folder on 127.0.0.1, on a free port, for the life of this object:
// its configuration, temporary folders, pid and logs live in a temporary folder of their own.
// Static files only (HEAD, byte ranges, redirects that the configuration adds).

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

class NginxServer
{
public:
    NginxServer();
    // Stops the server by its process id.
    ~NginxServer();

    // Starts serving `root`; `extraDirectives` go into the server block as they stand
    // (for example "location = /old.json { return 302 /update.json; }"). False, with
    // errorString(), when nginx is missing or does not come up within a few seconds.
    bool start(const QString &root, const QStringList &extraDirectives = {});
    void stop();

    // "http://127.0.0.1:<port>" + path.
    QUrl url(const QString &path) const;
    QString errorString() const { return m_error; }
    // The access log: one line per request, "<method> <uri> <status>".
    QStringList accessLog() const;

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
    QString m_error;
};
