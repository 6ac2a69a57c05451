#include "downloadcontrol.h"

#include "downloadthread.h"
#include "utils.h"
#include "vunnetworkaccessmanager.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QtDebug>

namespace {

const int redirectLimit = 10;

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 305 || status == 307;
}

} // namespace

DownloadControl::DownloadControl(QObject *parent)
    : QObject(parent)
{
}

bool DownloadControl::startDownload(QString url, QString filePath, int threadCount)
{
    if (downloadState == 1)
        return false;
    downloadUrl = url;
    this->filePath = filePath;
    this->threadCount = threadCount;
    hasError = false;
    sizeRedirectCount = 0;

    totalSize = fileSize(url);
    if (totalSize == -1) {
        qDebug() << QStringLiteral("get %1 size error").arg(url);
        return false;
    }

    readySize = 0;
    file = new QFile(filePath, this);
    // Unbuffered: every range writes at its own offset, so a write buffer would only be
    // flushed by the next seek.
    if (!file->open(QIODevice::WriteOnly | QIODevice::Unbuffered) || !file->resize(totalSize)) {
        qDebug() << "open download file error" << filePath << file->errorString();
        releaseFile();
        // Without a report the run would wait for ever: end it like any download error.
        hasError = true;
        emit downloadErrorSignal(
            tr("The download file %1 cannot be written").arg(QDir::toNativeSeparators(filePath)),
            false);
        return false;
    }
    threads.clear();
    qDebug() << "totalSize: " << totalSize;

    downloadState = 1;
    runningCount = threadCount;
    for (int i = 0; i < threadCount; ++i) {
        const qint64 start = i * totalSize / threadCount;
        const qint64 end = (i + 1) * totalSize / threadCount;
        auto *thread = new DownloadThread(this);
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
    if (sizeRedirectCount > redirectLimit) {
        emit getDownloadFileSizeErrorSignal(tr("Download file error"));
        return -1;
    }

    VunNetworkAccessManager manager;
    QEventLoop loop;
    QNetworkRequest request { QUrl(url) };
    request.setRawHeader("Accept-Encoding", "identity");
    QNetworkReply *reply = manager.head(request);
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    qDebug() << "get files sizes ==== http_status: " << status;

    if (isRedirect(status)) {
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
    return length.toLongLong();
}

void DownloadControl::oneThreadDownloadFinish(int threadIndex)
{
    Q_UNUSED(threadIndex)
    --runningCount;
    if (runningCount != 0 || downloadState != 1)
        return;
    file->flush();
    file->close();
    releaseFile();
    downloadState = 3;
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
    downloadState = 4;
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
