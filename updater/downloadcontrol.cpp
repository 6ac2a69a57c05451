#include "downloadcontrol.h"

#include "downloadthread.h"
#include "utils.h"
#include "vunnetworkaccessmanager.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QtDebug>

namespace {

// No package comes near this size; a larger answer is a fault of the server.
const qint64 sizeCeiling = qint64(4) * 1024 * 1024 * 1024;

} // namespace

DownloadControl::DownloadControl(QObject *parent)
    : QObject(parent)
    , stallInterval(DownloadThread::kStallIntervalMs)
{
}

bool DownloadControl::startDownload(QString url, QString filePath, int threadCount)
{
    if (downloadState == DownloadState::Running)
        return false;
    downloadUrl = url;
    this->filePath = filePath;
    this->threadCount = threadCount;
    hasError = false;
    sizeRedirectCount = 0;

    totalSize = fileSize(url);
    if (totalSize == -1) {
        qDebug() << QStringLiteral("get %1 size error").arg(url);
        // A file of this name from an earlier run would be hashed by every later lookup.
        QFile::remove(filePath);
        return false;
    }

    readySize = 0;
    file = new QFile(filePath, this);
    // Unbuffered: every range writes at its own offset, so a write buffer would only be
    // flushed by the next seek.
    if (!file->open(QIODevice::WriteOnly | QIODevice::Unbuffered) || !file->resize(totalSize)) {
        qDebug() << "open download file error" << filePath << file->errorString();
        file->close();
        releaseFile();
        QFile::remove(filePath);
        // Without a report the run would wait for ever: end it like any download error.
        hasError = true;
        emit downloadErrorSignal(
            tr("The download file %1 cannot be written").arg(QDir::toNativeSeparators(filePath)),
            false);
        return false;
    }
    Utils::reserveBlocks(*file, totalSize);
    threads.clear();
    qDebug() << "totalSize: " << totalSize;

    downloadState = DownloadState::Running;
    runningCount = threadCount;
    for (int i = 0; i < threadCount; ++i) {
        const qint64 start = i * totalSize / threadCount;
        const qint64 end = (i + 1) * totalSize / threadCount;
        auto *thread = new DownloadThread(this);
        thread->setStallInterval(stallInterval);
        connect(thread, &DownloadThread::downloadFinishSignal, this,
                &DownloadControl::oneThreadDownloadFinish);
        connect(thread, &DownloadThread::processChangeSignal, this,
                &DownloadControl::downloadProcessChange);
        connect(thread, &DownloadThread::errorSignal, this, &DownloadControl::downloadError);
        threads.append(thread);
        thread->startDownload(i + 1, url, file, start, end);
    }
    return true;
}

qint64 DownloadControl::fileSize(const QString &url)
{
    if (sizeRedirectCount > Utils::redirectLimit) {
        emit getDownloadFileSizeErrorSignal(tr("Download file error"));
        return -1;
    }

    Updater::VunNetworkAccessManager manager;
    QEventLoop loop;
    QNetworkRequest request { QUrl(url) };
    request.setRawHeader("Accept-Encoding", "identity");
    QNetworkReply *reply = manager.head(request);
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A server that takes the request and never answers would keep the run downloading for
    // ever: the ranges' stall check, where any answer is progress.
    bool stalled = false;
    int stallCount = 0;
    QTimer stallTimer;
    stallTimer.setInterval(stallInterval);
    stallTimer.setTimerType(Qt::PreciseTimer);
    connect(&stallTimer, &QTimer::timeout, &loop, [&]() {
        qDebug() << ">>>>size request timeout check!" << stallCount;
        if (stallCount++ >= 1) {
            stalled = true;
            reply->abort();
        }
    });
    stallTimer.start();
    loop.exec();
    stallTimer.stop();
    if (stalled) {
        delete reply;
        hasError = true;
        emit downloadErrorSignal(
            QCoreApplication::translate("DownloadThread", "The current network is unstable"),
            false);
        return -1;
    }

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    qDebug() << "get files sizes ==== http_status: " << status;

    if (Utils::isRedirect(status)) {
        const QUrl location = reply->header(QNetworkRequest::LocationHeader).toUrl();
        const QString next = reply->url().resolved(location).toString();
        ++sizeRedirectCount;
        qDebug() << "###get file sizes"
                 << "---times" << sizeRedirectCount << ">>>>>>>redirect url" << next;
        delete reply;
        return fileSize(next);
    }
    if (reply->error() != QNetworkReply::NoError) {
        emit getDownloadFileSizeErrorSignal(
            Utils::networkErrorText(reply->error(), reply->errorString()));
        delete reply;
        return -1;
    }
    // Only a successful answer tells the file's size, and without a length there is nothing
    // to split (the ranges would be "bytes=0--1").
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    delete reply;
    if (status < 200 || status > 299 || !length.isValid() || length.toLongLong() < 0) {
        emit getDownloadFileSizeErrorSignal(tr("Download file error"));
        return -1;
    }
    // The file is created at this size at once: a size the disk cannot hold (or no package
    // could have) would leave a huge sparse file that every later run hashes.
    const qint64 size = length.toLongLong();
    const qint64 free = Utils::freeSpace(QFileInfo(filePath).absolutePath());
    if (size > sizeCeiling) {
        qDebug() << "file size above the ceiling" << size;
        emit getDownloadFileSizeErrorSignal(tr("The file to download is too large"));
        return -1;
    }
    if (free >= 0 && size > free) {
        qDebug() << "file size above the free space" << size << free;
        emit getDownloadFileSizeErrorSignal(
            tr("There is not enough free space on the disk of %1 for the download")
                .arg(QDir::toNativeSeparators(QFileInfo(filePath).absolutePath())));
        return -1;
    }
    return size;
}

void DownloadControl::oneThreadDownloadFinish(int threadIndex)
{
    Q_UNUSED(threadIndex)
    --runningCount;
    if (runningCount != 0 || downloadState != DownloadState::Running)
        return;
    file->flush();
    file->close();
    releaseFile();
    downloadState = DownloadState::Finished;
    releaseThreads();
    emit downloadFinishSignal();
}

void DownloadControl::downloadError(int threadIndex, QString errorString, bool isUploadLog)
{
    Q_UNUSED(threadIndex)
    if (hasError)
        return;
    hasError = true;
    if (file)
        file->close();
    releaseFile();
    // The run never uses a partly written file, and later runs would hash it.
    QFile::remove(filePath);
    downloadState = DownloadState::Failed;
    releaseThreads();
    emit downloadErrorSignal(errorString, isUploadLog);
}

void DownloadControl::downloadProcessChange()
{
    qint64 sum = 0;
    for (DownloadThread *thread : qAsConst(threads))
        sum += thread->getReadySize();
    readySize = sum;
    emit downloadProcessChangeSignal(totalSize, readySize);
}

void DownloadControl::releaseThreads()
{
    // Deleting a worker ends its request; until then nothing it sends may reach this object,
    // which may already run the next download.
    for (DownloadThread *thread : qAsConst(threads)) {
        disconnect(thread, nullptr, this, nullptr);
        thread->deleteLater();
    }
    threads.clear();
}

void DownloadControl::releaseFile()
{
    if (!file)
        return;
    file->deleteLater();
    file = nullptr;
}
