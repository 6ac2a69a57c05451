#pragma once
// One byte range of a ranged download: one GET with "Range: bytes=a-b" whose body is written
// into the shared target file at the range's offset as it arrives, a block at a time (at most
// kWriteBlockSize bytes of the range wait in memory before they are written). Redirects are
// followed per range; a range that makes no progress over two consecutive 30 s checks is reported
// as an unstable network. The answer must be 206 with exactly the range's bytes (or 200 with the
// whole file when the range is the whole file); anything else is an error.
//
// A plain object of the thread that owns its DownloadControl (not a thread of its own);
// created and released by the DownloadControl, which also owns the target file.

#include <QFile>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QReadWriteLock>
#include <QString>

class QTimer;
namespace Updater {
class VunNetworkAccessManager;
}

class DownloadThread : public QObject
{
    Q_OBJECT

public:
    // The stall check's interval.
    static constexpr int kStallIntervalMs = 30000;
    // The most bytes of the range held in memory before they are written into the file.
    static constexpr qint64 kWriteBlockSize = 256 * 1024;

    explicit DownloadThread(QObject *parent = nullptr);

    // Tests check the stall rule with a shorter interval; the product keeps kStallIntervalMs.
    void setStallInterval(int ms);

public slots:
    // Stores the range [startPoint, endPoint) and starts its request.
    void startDownload(int threadIndex, QString downloadUrl, QFile *downloadFile,
                       qlonglong startPoint, qlonglong endPoint);
    // Bytes received by the current request.
    qlonglong getReadySize();

signals:
    void downloadStartSignal();
    void downloadFinishSignal(int threadIndex);
    void errorSignal(int threadIndex, QString errorString, bool isUploadLog);
    void processChangeSignal();

private slots:
    void checkTimerTimeOut();
    void downloadStart();
    void downloadFinish();
    void downloadProcess(qlonglong bytesReceived, qlonglong bytesTotal);
    void downloadError(QNetworkReply::NetworkError code);
    void downloadReadyRead();

private:
    enum class ThreadState { Idle = 0, Running = 1, Written = 2, Failed = 4 };
    enum class Answer { Unchecked, Write, Discard };

    Answer checkAnswer();
    bool writeAvailable();
    bool writeBlock();
    void failRange(const QString &errorString);
    void releaseReply();

    ThreadState threadState = ThreadState::Idle;
    QTimer *stallTimer = nullptr;
    int stallCount = 0;
    qint64 lastReadySize = 0;
    int threadIndex = 0;
    QString downloadUrl;
    QPointer<QFile> downloadFile;
    qint64 startPoint = 0;
    qint64 endPoint = 0;
    qint64 readySize = 0;
    Updater::VunNetworkAccessManager *manager = nullptr;
    QNetworkReply *reply = nullptr;
    int redirectCount = 0;
    QReadWriteLock sizeLock;

    Answer answer = Answer::Unchecked;
    qint64 written = 0; // bytes of the current answer written into the file
    QByteArray block; // the next bytes of the answer, written when it reaches its boundary
    qint64 blockFill = 0;
};
