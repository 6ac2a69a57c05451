#include "downloadthread.h"

#include "utils.h"
#include "vunnetworkaccessmanager.h"

#include <QNetworkRequest>
#include <QReadLocker>
#include <QRegularExpression>
#include <QTimer>
#include <QWriteLocker>
#include <QtDebug>

namespace {

// The reply holds at most this much unread data; the rest waits in the socket, so memory
// stays bounded however large the range is.
const qint64 replyBufferSize = 1024 * 1024;

// "bytes 5-9/10" gives 5 and 9; false when the header is absent or malformed.
bool parseContentRange(const QByteArray &value, qint64 *first, qint64 *last)
{
    // The total after the slash may be a number or "*" and is not captured for comparison. Digits
    // too long for 64 bits match the pattern but fail in toLongLong, which gives false as well.
    static const QRegularExpression pattern(QStringLiteral("^bytes\\s+(\\d+)-(\\d+)/(\\d+|\\*)$"));
    const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(value.trimmed()));
    if (!match.hasMatch())
        return false;
    bool firstOk = false, lastOk = false;
    *first = match.captured(1).toLongLong(&firstOk);
    *last = match.captured(2).toLongLong(&lastOk);
    return firstOk && lastOk;
}

} // namespace

DownloadThread::DownloadThread(QObject *parent)
    : QObject(parent)
    , stallTimer(new QTimer(this))
    , manager(new Updater::VunNetworkAccessManager(this))
{
    stallTimer->setInterval(kStallIntervalMs);
    // A coarse timer may fire 5 % early or late; the checks are meant at 30 s and 60 s.
    stallTimer->setTimerType(Qt::PreciseTimer);
    connect(stallTimer, &QTimer::timeout, this, &DownloadThread::checkTimerTimeOut);
    connect(this, &DownloadThread::downloadStartSignal, this, &DownloadThread::downloadStart);
}

void DownloadThread::setStallInterval(int ms)
{
    stallTimer->setInterval(ms);
}

void DownloadThread::startDownload(int threadIndex, QString downloadUrl, QFile *downloadFile,
                                   qlonglong startPoint, qlonglong endPoint)
{
    this->threadIndex = threadIndex;
    this->downloadUrl = downloadUrl;
    this->downloadFile = downloadFile;
    this->startPoint = startPoint;
    this->endPoint = endPoint;
    emit downloadStartSignal();
}

qlonglong DownloadThread::getReadySize()
{
    QReadLocker locker(&sizeLock);
    return readySize;
}

void DownloadThread::downloadStart()
{
    if (threadState == ThreadState::Running)
        return;
    if (stallTimer->isActive())
        stallTimer->stop();
    {
        QWriteLocker locker(&sizeLock);
        readySize = 0;
    }

    // An empty range (a file smaller than the number of ranges) has nothing to fetch, and
    // "bytes=a-(a-1)" would not be a valid range.
    if (startPoint >= endPoint) {
        qDebug() << QStringLiteral("###########thread-%1 ,range empty").arg(threadIndex);
        threadState = ThreadState::Written;
        QMetaObject::invokeMethod(
            this, [this]() { emit downloadFinishSignal(threadIndex); }, Qt::QueuedConnection);
        return;
    }

    const QByteArray range
        = QStringLiteral("bytes=%0-%1").arg(startPoint).arg(endPoint - 1).toLatin1();
    QNetworkRequest request { QUrl(downloadUrl) };
    request.setRawHeader("Range", range);
    request.setRawHeader("Accept-Encoding", "identity");
    qDebug() << QStringLiteral("###########thread-%1 ,range %2")
                    .arg(threadIndex)
                    .arg(QString::fromLatin1(range));

    if (!manager)
        manager = new Updater::VunNetworkAccessManager(this);
    reply = manager->get(request);
    reply->setReadBufferSize(replyBufferSize);
    answer = Answer::Unchecked;
    written = 0;
    blockFill = 0;
    connect(reply, &QNetworkReply::downloadProgress, this, &DownloadThread::downloadProcess);
    connect(reply, &QNetworkReply::finished, this, &DownloadThread::downloadFinish);
    connect(reply, &QNetworkReply::errorOccurred, this, &DownloadThread::downloadError);
    connect(reply, &QNetworkReply::readyRead, this, &DownloadThread::downloadReadyRead);

    threadState = ThreadState::Running;
    stallTimer->start();
    emit processChangeSignal();
}

void DownloadThread::downloadFinish()
{
    if (threadState != ThreadState::Running)
        return;
    stallTimer->stop();

    // Checked on every answer, so the answer after the eleventh redirect is refused whatever
    // it is.
    if (redirectCount > Utils::redirectLimit) {
        threadState = ThreadState::Failed;
        releaseReply();
        emit errorSignal(threadIndex, tr("The download url is constantly redirected"), true);
        return;
    }

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    qDebug() << "###thread" << threadIndex << "http_status" << status;

    if (Utils::isRedirect(status)) {
        const QUrl location = reply->header(QNetworkRequest::LocationHeader).toUrl();
        downloadUrl = reply->url().resolved(location).toString();
        ++redirectCount;
        qDebug() << "###thread" << threadIndex << "--times" << redirectCount
                 << ">>>>>>>redirect url" << downloadUrl;
        threadState = ThreadState::Idle;
        releaseReply();
        {
            QWriteLocker locker(&sizeLock);
            readySize = 0;
        }
        emit downloadStartSignal();
        return;
    }

    if (reply->error() != QNetworkReply::NoError) {
        downloadError(reply->error());
        return;
    }
    const Answer checked = checkAnswer();
    if (threadState != ThreadState::Running)
        return;
    if (checked != Answer::Write) {
        failRange(tr("The server did not answer with the requested range"));
        return;
    }
    if (!writeAvailable() || !writeBlock())
        return;
    if (written != endPoint - startPoint) {
        failRange(tr("The server sent a range of the wrong length"));
        return;
    }
    qDebug() << QStringLiteral("###########thread-%1 finish,size %2").arg(threadIndex).arg(written);

    if (downloadFile)
        downloadFile->flush();
    releaseReply();
    if (manager) {
        manager->deleteLater();
        manager = nullptr;
    }
    threadState = ThreadState::Written;
    emit downloadFinishSignal(threadIndex);
}

void DownloadThread::downloadReadyRead()
{
    if (threadState != ThreadState::Running)
        return;
    checkAnswer();
    if (threadState == ThreadState::Running)
        writeAvailable();
}

DownloadThread::Answer DownloadThread::checkAnswer()
{
    if (answer != Answer::Unchecked)
        return answer;
    // The answer after the redirect limit is refused at its finish; none of it is written.
    if (redirectCount > Utils::redirectLimit) {
        answer = Answer::Discard;
        return answer;
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (Utils::isRedirect(status) || status >= 400) {
        // A redirect's body is dropped; an error status ends as a network error.
        answer = Answer::Discard;
        return answer;
    }
    if (status == 206) {
        qint64 first = 0, last = 0;
        const QByteArray contentRange = reply->rawHeader("Content-Range");
        // A partial answer that does not say which bytes it carries cannot be placed.
        if (!parseContentRange(contentRange, &first, &last) || first != startPoint
            || last != endPoint - 1) {
            failRange(tr("The server did not answer with the requested range"));
            return Answer::Discard;
        }
        answer = Answer::Write;
        return answer;
    }
    // A server that ignores the range sends the whole file: usable only when the range is
    // the whole file.
    if (status == 200 && startPoint == 0 && downloadFile && endPoint == downloadFile->size()) {
        answer = Answer::Write;
        return answer;
    }
    failRange(tr("The server did not answer with the requested range"));
    return Answer::Discard;
}

bool DownloadThread::writeAvailable()
{
    if (answer == Answer::Discard) {
        reply->skip(reply->bytesAvailable());
        return true;
    }
    if (!downloadFile || !downloadFile->isOpen()) {
        failRange(tr("The download file cannot be written"));
        return false;
    }
    const qint64 length = endPoint - startPoint;
    if (block.isEmpty())
        block.resize(int(kWriteBlockSize));
    while (reply->bytesAvailable() > 0) {
        // A block ends at the file's next block boundary, so that after the range's first
        // block every write is whole and aligned: the page cache takes those in large pieces,
        // where the reply's chunks (misaligned by the answer's header) cost it a fifth more.
        const qint64 blockEnd = ((startPoint + written) / kWriteBlockSize + 1) * kWriteBlockSize;
        const qint64 room = blockEnd - (startPoint + written) - blockFill;
        const qint64 got = reply->read(block.data() + blockFill, room);
        if (got <= 0)
            break;
        if (written + blockFill + got > length) {
            failRange(tr("The server sent a range of the wrong length"));
            return false;
        }
        blockFill += got;
        if (got == room && !writeBlock())
            return false;
    }
    return true;
}

bool DownloadThread::writeBlock()
{
    if (blockFill == 0)
        return true;
    if (!downloadFile || !downloadFile->seek(startPoint + written)
        || downloadFile->write(block.constData(), blockFill) != blockFill) {
        failRange(tr("The download file cannot be written"));
        return false;
    }
    written += blockFill;
    blockFill = 0;
    return true;
}

void DownloadThread::downloadProcess(qlonglong bytesReceived, qlonglong bytesTotal)
{
    Q_UNUSED(bytesTotal)
    {
        QWriteLocker locker(&sizeLock);
        readySize = bytesReceived;
    }
    emit processChangeSignal();
}

// Reached from errorOccurred, and from downloadFinish for an error still unreported there. The
// reply stays in place because its error text is read here.
void DownloadThread::downloadError(QNetworkReply::NetworkError code)
{
    if (stallTimer->isActive())
        stallTimer->stop();
    if (code == QNetworkReply::NoError)
        return;
    threadState = ThreadState::Failed;
    const QString text = Utils::networkErrorText(code, reply ? reply->errorString() : QString());
    qDebug() << QStringLiteral("--------thread-%1 ").arg(threadIndex) << text;
    emit errorSignal(threadIndex, text, false);
}

void DownloadThread::checkTimerTimeOut()
{
    const qint64 ready = getReadySize();
    qDebug() << ">>>>thread " << threadIndex << " timeout check!" << lastReadySize << ready;
    // Compares with the count at the previous check. Without a single byte, the check at 30 s sets
    // stallCount to 1 and the one at 60 s reports; any change in between starts the count again.
    if (ready != lastReadySize) {
        lastReadySize = ready;
        stallCount = 0;
        return;
    }
    stallTimer->stop();
    if (stallCount >= 1)
        emit errorSignal(threadIndex, tr("The current network is unstable"), false);
    stallTimer->start();
    ++stallCount;
}

void DownloadThread::failRange(const QString &errorString)
{
    if (stallTimer->isActive())
        stallTimer->stop();
    threadState = ThreadState::Failed;
    qDebug() << QStringLiteral("--------thread-%1 ").arg(threadIndex) << errorString;
    // Released before the signal, so callers must return without using reply once this method has
    // run.
    releaseReply();
    emit errorSignal(threadIndex, errorString, false);
}

void DownloadThread::releaseReply()
{
    if (!reply)
        return;
    // Disconnected first because abort emits its signals at once and would re-enter
    // downloadFinish. deleteLater is needed since this often runs inside a signal of the same
    // reply.
    disconnect(reply, nullptr, this, nullptr);
    if (reply->isRunning())
        reply->abort();
    reply->deleteLater();
    reply = nullptr;
}
