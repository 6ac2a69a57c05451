/*
 * Downloads one URL at a time, into a file if a location is set and otherwise into memory.
 * download() starts the request, onReadyRead() stores the chunks as they come, and
 * onReplyFinished() checks the result. A started transfer ends through succeed() or fail(), which
 * both release the reply and file before they emit. Destroying the object ends a running transfer
 * without either signal.
 */
#include "corekit/filedownloader.h"

#include "corekit/vunnetworkaccessmanager.h"

#include <QDir>
#include <QNetworkReply>
#include <QSaveFile>
#include <QTimer>

namespace {

// A transfer that receives nothing for this long is given up.
constexpr int kStallTimeoutMs = 60000;
constexpr qint64 kSpeedIntervalMs = 1000;
constexpr qint64 kReadBufferSize = 1024 * 1024;

} // namespace

FileDownloader::FileDownloader(QObject *parent)
    : QObject(parent)
{
}

FileDownloader::FileDownloader(const QUrl &url, QObject *parent)
    : QObject(parent)
    , m_url(url)
{
}

FileDownloader::FileDownloader(const QUrl &url, const QString &fileLocation, QObject *parent)
    : QObject(parent)
    , m_url(url)
    , m_fileLocation(fileLocation)
{
}

FileDownloader::~FileDownloader()
{
    cleanUp();
}

void FileDownloader::setTargetUrl(const QUrl &url)
{
    m_url = url;
}

void FileDownloader::setFileLocation(const QString &path)
{
    m_fileLocation = path;
}

// Returns false only while another transfer is running. Problems found later, even a file that
// cannot be opened, arrive through error().
bool FileDownloader::download(QNetworkRequest::CacheLoadControl cacheControl)
{
    if (m_running)
        return false;
    m_running = true;
    // Numbers the transfers so that a delayed callback can tell its own from a later one: if
    // transfer 1 is aborted and 2 starts before the timer fires, 1 no longer matches.
    const quint64 transfer = ++m_transfer;
    m_data.clear();
    m_received = 0;
    m_speedBytes = 0;

    if (!m_fileLocation.isEmpty()) {
        // QSaveFile writes to a temporary file, so an existing file at the target stays untouched
        // until commit().
        m_file = std::make_unique<QSaveFile>(m_fileLocation);
        if (!m_file->open(QIODevice::WriteOnly)) {
            const QString text
                = tr("Cannot write %1: %2")
                      .arg(QDir::toNativeSeparators(m_fileLocation), m_file->errorString());
            m_file.reset();
            // Reported like every other end, after download() has returned.
            QTimer::singleShot(0, this, [this, transfer, text] {
                if (m_running && m_transfer == transfer)
                    fail(FileError, text);
            });
            return true;
        }
    }

    if (!m_manager)
        m_manager = new VunNetworkAccessManager(this);
    QNetworkRequest request(m_url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, cacheControl);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    // Unencoded bodies, so that the received size can be held against Content-Length.
    request.setRawHeader("Accept-Encoding", "identity");
    request.setTransferTimeout(kStallTimeoutMs);
    m_reply = m_manager->get(request);
    // Without a limit the network thread buffers everything the server sends while this
    // thread is busy: memory grows with the file, and the large copies slow the reads more.
    m_reply->setReadBufferSize(kReadBufferSize);
    connect(m_reply, &QNetworkReply::readyRead, this, &FileDownloader::onReadyRead);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &FileDownloader::downloadProgress);
    connect(m_reply, &QNetworkReply::finished, this, &FileDownloader::onReplyFinished);
    m_speedClock.start();
    return true;
}

void FileDownloader::abort()
{
    // The error signal is emitted before abort() returns, and data held in memory is discarded.
    if (m_running)
        fail(QNetworkReply::OperationCanceledError, tr("The download was aborted"));
}

void FileDownloader::onReadyRead()
{
    if (!m_reply)
        return;
    const QByteArray chunk = m_reply->readAll();
    if (chunk.isEmpty())
        return;
    m_received += chunk.size();
    if (m_file) {
        // A short write ends the transfer at once; fail() has then released the reply and file, so
        // nothing below may touch them.
        if (m_file->write(chunk) != chunk.size()) {
            fail(FileError,
                 tr("Cannot write %1: %2")
                     .arg(QDir::toNativeSeparators(m_fileLocation), m_file->errorString()));
            return;
        }
    } else {
        m_data.append(chunk);
    }
    if (m_calcSpeed) {
        m_speedBytes += chunk.size();
        const qint64 elapsed = m_speedClock.elapsed();
        if (elapsed >= kSpeedIntervalMs) {
            // The counters are reset before the signal, so each report covers only its own
            // interval: 1.5 MB in 1200 ms is sent as those two numbers, not as a rate.
            const qint64 bytes = m_speedBytes;
            m_speedBytes = 0;
            m_speedClock.restart();
            emit downloadSpeed(bytes, elapsed);
        }
    }
}

void FileDownloader::onReplyFinished()
{
    if (!m_running || !m_reply)
        return;
    // Fetches what is still buffered, since the size check and the commit below need every byte.
    onReadyRead();
    if (!m_running)
        return; // the last chunk could not be written

    const QNetworkReply::NetworkError code = m_reply->error();
    if (code == QNetworkReply::OperationCanceledError) {
        // Our own abort never gets here (fail() disconnects first): this is the stall limit.
        fail(code, tr("The download stalled and was stopped"));
        return;
    }
    if (code != QNetworkReply::NoError) {
        fail(code, m_reply->errorString());
        return;
    }
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // The status is absent for schemes other than HTTP, which then pass. Anything outside 200 to
    // 299 fails, so an error page is not kept as the file.
    if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299)) {
        fail(QNetworkReply::ProtocolFailure,
             tr("The server answered %1 %2")
                 .arg(status.toInt())
                 .arg(m_reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString()));
        return;
    }
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    // Catches a connection that ended early, such as 700 of 1000 bytes. Without a Content-Length
    // there is nothing to compare with.
    if (length.isValid() && m_received < length.toLongLong()) {
        fail(
            IncompleteError,
            tr("The download ended after %1 of %2 bytes").arg(m_received).arg(length.toLongLong()));
        return;
    }
    // Last of the checks, because the commit puts the new file in place of the old one.
    if (m_file && !m_file->commit()) {
        fail(FileError,
             tr("Cannot write %1: %2")
                 .arg(QDir::toNativeSeparators(m_fileLocation), m_file->errorString()));
        return;
    }
    succeed();
}

void FileDownloader::cleanUp()
{
    if (m_reply) {
        QNetworkReply *reply = m_reply;
        // Cleared and disconnected before abort(), which emits finished() itself and would
        // otherwise lead back into onReplyFinished().
        m_reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    // An uncommitted save file removes what it wrote.
    m_file.reset();
}

void FileDownloader::fail(int code, const QString &text)
{
    // Ensures that a transfer reports at most one failure.
    if (!m_running)
        return;
    cleanUp();
    // Reset before the signal, so a receiver may call download() again from its handler.
    m_running = false;
    m_data.clear();
    emit error(code, text); // last: a receiver may delete this object later
}

void FileDownloader::succeed()
{
    // The file is already committed here, so releasing it keeps the result; data held in memory
    // stays too, unlike in fail().
    cleanUp();
    m_running = false;
    emit finished();
}
