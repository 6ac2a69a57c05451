/*
 * Posts crash dumps or logs to one URL as multipart forms. start() takes the lock, collects the
 * items and sends the first; each finished reply takes its item off the front of the list and
 * sends the next, until the list is empty. A failed item is logged and passed over, not retried in
 * the same run. The object must be created with new, and setFields must come before start(), which
 * already builds the first form.
 */
#include "logupload.h"

#include "corekit/vunutils.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStandardPaths>

namespace {

// Logs rotate daily; the newest few tell what the user is reporting.
constexpr int kMaxLogFiles = 10;
// Qt applies this as an idle limit: a slow upload that keeps moving bytes is not cut off.
constexpr int kTransferTimeoutMs = 60000;

QString appData()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QHttpPart textPart(const QString &name, const QString &value)
{
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QStringLiteral("form-data; name=\"%1\"").arg(name));
    part.setBody(value.toUtf8());
    return part;
}

} // namespace

LogUpload::LogUpload(Kind kind, const QUrl &url)
    : m_kind(kind)
    , m_url(url)
{
}

LogUpload::~LogUpload() = default;

void LogUpload::setFields(quint64 uid, const QString &account, const QString &extra, int flags)
{
    m_uid = uid;
    m_account = account;
    m_extra = extra;
    m_flags = flags;
}

bool LogUpload::start()
{
    m_lock = std::make_unique<QLockFile>(m_kind == Dumps ? VunUtils::dumpLockPath()
                                                         : VunUtils::logLockPath());
    // An upload may take longer than the default 30 s after which a live lock counts as
    // stale; only a dead holder frees it.
    m_lock->setStaleLockTime(0);
    // With a wait of zero this fails at once instead of blocking the calling thread while another
    // run holds the lock.
    if (!m_lock->tryLock(0)) {
        qInfo() << "upload already running:" << m_lock->error();
        delete this;
        return false;
    }
    m_items = collect();
    if (m_items.isEmpty() || !m_url.isValid()) {
        // The lock is already held here; destroying the object frees it through m_lock.
        delete this;
        return false;
    }
    m_manager = new QNetworkAccessManager(this);
    sendNext();
    return true;
}

QList<LogUpload::Item> LogUpload::collect() const
{
    QList<Item> items;
    if (m_kind == Dumps) {
        const QDir folder(appData() + QStringLiteral("/dump"));
        const QFileInfoList dumps
            = folder.entryInfoList({ QStringLiteral("*.dmp") }, QDir::Files, QDir::Time);
        for (const QFileInfo &dump : dumps) {
            Item item { { dump }, true };
            // Only the last suffix is cut, so a.b.dmp is paired with a.b.xlog. The dump stays
            // first in the list and gives the item its name in the log output.
            const QFileInfo log(folder.filePath(dump.completeBaseName() + QStringLiteral(".xlog")));
            if (log.isFile())
                item.files.append(log);
            items.append(item);
        }
    } else {
        const QFileInfoList logs
            = QDir(appData() + QStringLiteral("/log"))
                  .entryInfoList({ QStringLiteral("*.xlog") }, QDir::Files, QDir::Time);
        // QDir::Time sorts the newest first, so the cut keeps the latest logs. They are marked to
        // stay on disk after sending.
        for (const QFileInfo &log : logs.mid(0, kMaxLogFiles))
            items.append(Item { { log }, false });
    }
    return items;
}

void LogUpload::sendNext()
{
    if (m_items.isEmpty()) {
        // This can run inside the handler of a reply's signal, so the deletion waits for the event
        // loop.
        deleteLater(); // releases the lock
        return;
    }
    // The reference stays valid because the list is not changed until the reply has finished.
    const Item &item = m_items.first();
    auto *form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    form->append(textPart(QStringLiteral("type"),
                          m_kind == Dumps ? QStringLiteral("dump") : QStringLiteral("log")));
    form->append(textPart(QStringLiteral("uid"), QString::number(m_uid)));
    form->append(textPart(QStringLiteral("account"), m_account));
    form->append(textPart(QStringLiteral("extra"), m_extra));
    form->append(textPart(QStringLiteral("flags"), QString::number(m_flags)));
    form->append(textPart(QStringLiteral("version"), QCoreApplication::applicationVersion()));
    for (const QFileInfo &info : item.files) {
        auto *file = new QFile(info.absoluteFilePath(), form);
        if (!file->open(QIODevice::ReadOnly)) {
            delete file;
            continue;
        }
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentTypeHeader,
                       QStringLiteral("application/octet-stream"));
        part.setHeader(
            QNetworkRequest::ContentDispositionHeader,
            QStringLiteral("form-data; name=\"file\"; filename=\"%1\"").arg(info.fileName()));
        part.setBodyDevice(file);
        form->append(part);
    }
    QNetworkRequest request(m_url);
    request.setTransferTimeout(kTransferTimeoutMs);
    QNetworkReply *reply = m_manager->post(request, form);
    // The form and its open files are read while the request is being sent, so they must outlive
    // this function. As children of the reply they go when onReplyFinished disposes of it.
    form->setParent(reply);
    connect(reply, &QNetworkReply::finished, this, [this, reply] { onReplyFinished(reply); });
}

void LogUpload::onReplyFinished(QNetworkReply *reply)
{
    reply->deleteLater();
    // Taken off after a failure too; otherwise sendNext would repeat the same item without end.
    const Item item = m_items.takeFirst();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // NoError alone is not enough: a redirect that Qt does not follow, such as 302, reports no
    // error either, and a dump must not be removed for it. A missing status reads as 0 and counts
    // as failure.
    if (reply->error() == QNetworkReply::NoError && status >= 200 && status < 300) {
        qInfo().noquote() << "uploaded" << item.files.first().fileName();
        if (item.removeWhenSent) {
            for (const QFileInfo &info : item.files)
                QFile::remove(info.absoluteFilePath());
        }
    } else {
        // Kept for the next attempt.
        qWarning().noquote() << "upload of" << item.files.first().fileName()
                             << "failed:" << reply->errorString();
    }
    sendNext();
}
