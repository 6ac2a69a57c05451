#pragma once
// Downloads one URL over HTTP(S) into memory or into a file. Every started transfer ends
// with exactly one of finished() and error(), an abort included; a transfer that could not
// even start ends with error() too (queued, after download() has returned).
//
// error() comes for network and TLS failures (certificates are verified), HTTP statuses
// other than 2xx, a body shorter than its Content-Length, a transfer stalled for a minute,
// and a target file that cannot be written. A file target is written beside the file and
// put in place only when the transfer is complete, so a failed transfer never leaves a
// partial file behind. Redirects are followed unless they go from HTTPS to HTTP.
//
// Lives on the thread that created it; destroying it cancels a running transfer without
// a signal.

#include <QByteArray>
#include <QElapsedTimer>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <memory>

class QNetworkReply;
class QSaveFile;
class VunNetworkAccessManager;

class FileDownloader : public QObject
{
    Q_OBJECT

public:
    // error() codes besides QNetworkReply::NetworkError values.
    enum Error { FileError = -1, IncompleteError = -2 };

    explicit FileDownloader(QObject *parent = nullptr);
    FileDownloader(const QUrl &url, QObject *parent = nullptr);
    FileDownloader(const QUrl &url, const QString &fileLocation, QObject *parent = nullptr);
    ~FileDownloader() override;

    void setTargetUrl(const QUrl &url);
    QUrl targetUrl() const { return m_url; }
    // Empty (the default) keeps the body in memory for downloadedData().
    void setFileLocation(const QString &path);
    QString fileLocation() const { return m_fileLocation; }
    // Emit downloadSpeed about once a second while data arrives.
    void setCalcSpeed(bool on) { m_calcSpeed = on; }

    // Starts a transfer; false (and no signal) while one is running.
    bool download(QNetworkRequest::CacheLoadControl cacheControl = QNetworkRequest::PreferNetwork);
    // Ends a running transfer with error(QNetworkReply::OperationCanceledError, ...).
    void abort();
    bool isRunning() const { return m_running; }
    // The body of the last finished in-memory transfer.
    QByteArray downloadedData() const { return m_data; }

signals:
    void downloadProgress(qint64 received, qint64 total);
    void downloadSpeed(qint64 bytes, qint64 ms);
    void finished();
    void error(int code, const QString &text);

private:
    void onReadyRead();
    void onReplyFinished();
    void fail(int code, const QString &text);
    void succeed();
    void cleanUp();

    QUrl m_url;
    QString m_fileLocation;
    bool m_calcSpeed = false;
    bool m_running = false;
    quint64 m_transfer = 0;
    QByteArray m_data;
    qint64 m_received = 0;
    VunNetworkAccessManager *m_manager = nullptr;
    QPointer<QNetworkReply> m_reply;
    std::unique_ptr<QSaveFile> m_file;
    QElapsedTimer m_speedClock;
    qint64 m_speedBytes = 0;
};
