#pragma once
// Ranged download of one file: asks the server for the size (HEAD, up to 10 redirects),
// creates the local file at its full size, splits it into N ranges fetched in parallel by
// DownloadThread workers, sums their progress and joins them. The first error stops the whole
// download and is the only one reported; there is no retry.
//
// Lives in the updater's worker thread with its workers; the size request waits in a nested
// event loop. Reused for each package: a new download is accepted whenever none is running.

#include <QList>
#include <QObject>
#include <QString>

class DownloadThread;
class QFile;

class DownloadControl : public QObject
{
    Q_OBJECT

public:
    explicit DownloadControl(QObject *parent = nullptr);

    // True when the range requests have been started. False when a download is already
    // running, when the size request failed (getDownloadFileSizeErrorSignal has been sent, or
    // downloadErrorSignal when the server never answered it) or when the local file cannot be
    // created at its size (downloadErrorSignal has been sent).
    bool startDownload(QString url, QString filePath, int threadCount);

    // An error has been reported for the current download; a later finish is to be ignored.
    bool hasError = false;
    // The stall check's interval of the size request and of the ranges started from now on:
    // the second check in a row without progress ends the download with downloadErrorSignal.
    // Tests may shorten it; the product keeps DownloadThread::kStallIntervalMs.
    void setStallInterval(int ms) { stallInterval = ms; }
    int stallIntervalMs() const { return stallInterval; }

signals:
    void getDownloadFileSizeErrorSignal(QString errorString);
    void downloadErrorSignal(QString errorString, bool isUploadLog);
    void downloadProcessChangeSignal(qlonglong totalSize, qlonglong readySize);
    // Every range is written and the file is closed.
    void downloadFinishSignal();

private slots:
    void oneThreadDownloadFinish(int threadIndex);
    void downloadError(int threadIndex, QString errorString, bool isUploadLog = false);
    void downloadProcessChange();

private:
    qint64 fileSize(const QString &url);
    void releaseThreads();
    void releaseFile();

    int sizeRedirectCount = 0;
    enum class DownloadState { Idle = 0, Running = 1, Finished = 3, Failed = 4 };
    DownloadState downloadState = DownloadState::Idle;
    QString downloadUrl;
    QString filePath;
    int threadCount = 1;
    int runningCount = 0;
    QFile *file = nullptr;
    qint64 readySize = 0;
    qint64 totalSize = 0;
    QList<DownloadThread *> threads;
    int stallInterval;
};
