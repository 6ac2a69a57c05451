/*
 * Works as a chain of asynchronous steps: the constructor reads the stored update time, start()
 * fetches the list, onJsonDownloaded() picks the entries to fetch, and each finished file is
 * ticked off in m_pending. When the number of saved files reaches the size of m_pending, the new
 * time is written and the object schedules its own deletion. A single failed download keeps the
 * count short, so the time on disk stays old and the next run tries again.
 */
#include "downloadawardfile.h"

#include "corekit/filedownloader.h"
#include "corekit/vunsettings.h"
#include "corekit/vunutils.h"
#include "enginecore/coreengine.h"

#include <QDataStream>
#include <QDebug>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
#include <QUrl>
#include <QVariantMap>

namespace {

// The type becomes part of a file name: nothing that could name another folder or file.
bool isSafeType(const QString &type)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
    return pattern.match(type).hasMatch();
}

// "src" is appended to the server's address as text; it must not turn it into an address
// on another host (".evil.example/a.gif", "@host/a.gif") or port.
bool staysOnServer(const QUrl &address, const QUrl &server)
{
    // port() gives -1 when the address names none, so a port that is spelled out differs from an
    // absent one, even if it is the scheme's default.
    return address.isValid() && address.scheme() == server.scheme()
        && address.host() == server.host() && address.port() == server.port()
        && address.userInfo() == server.userInfo();
}

} // namespace

DownloadAwardFile::DownloadAwardFile(QObject *parent)
    : QObject(parent)
    , m_cacheFile(VunUtils::getServer2path() + QStringLiteral("/ClientAwards"))
{
    QFile file(m_cacheFile);
    if (file.open(QIODevice::ReadOnly)) {
        QDataStream stream(&file);
        stream >> m_updateTime;
        // A missing or cut-off file leaves the time at 0, so any list with another time has its
        // animations fetched afresh.
        if (stream.status() != QDataStream::Ok)
            m_updateTime = 0;
        file.close();
    }
}

QString DownloadAwardFile::animationFile(const QString &folder, const QString &type,
                                         const QString &bcp47)
{
    // One arg() call fills in all three values together, so a percent sign inside the folder path
    // is not taken for a later placeholder. Type "star" and name "en" give
    // awardAnimation_star_en.gif.
    return QStringLiteral("%1/awardAnimation_%2_%3.gif").arg(folder, type, bcp47);
}

void DownloadAwardFile::start()
{
    const QString address = QStringLiteral("%1/sysshare/custom/clientAwards.json")
                                .arg(VunEngine::CoreEngine::instance()->getServerUrl());
    auto *downloader = new FileDownloader(QUrl(address), this);
    connect(downloader, &FileDownloader::finished, this, [this, downloader] {
        onJsonDownloaded(downloader->downloadedData());
        downloader->deleteLater();
    });
    connect(downloader, &FileDownloader::error, downloader,
            [downloader](int code, const QString &text) {
                qInfo().noquote() << "award list not fetched:" << code << text;
                downloader->deleteLater();
            });
    downloader->download(QNetworkRequest::AlwaysNetwork);
}

void DownloadAwardFile::onJsonDownloaded(QByteArray data)
{
    // Data that isn't a JSON object turns into an empty map: there are no images, nothing is
    // downloaded and the stored time stays.
    const QVariantMap list = QJsonDocument::fromJson(data).object().toVariantMap();
    const qint64 newTime = list.value(QStringLiteral("updateTime")).toLongLong();
    const QLocale uiLocale = VunSettings::instance()->getUiLocaleLang();
    const QString serverUrl = VunEngine::CoreEngine::instance()->getServerUrl();
    const QUrl server(serverUrl);
    const QString folder = VunUtils::getServer2path();
    const QVariantList images = list.value(QStringLiteral("images")).toList();
    for (const QVariant &entry : images) {
        const QVariantMap image = entry.toMap();
        const QVariantMap attrs = image.value(QStringLiteral("attrs")).toMap();
        if (!attrs.value(QStringLiteral("use")).toBool())
            continue;
        // Whole locales are compared, territory included: an entry for en_GB is skipped when the
        // interface runs in en_US.
        if (QLocale(attrs.value(QStringLiteral("language")).toString()) != uiLocale)
            continue;
        const QString type = attrs.value(QStringLiteral("type")).toString();
        if (!isSafeType(type)) {
            qWarning().noquote() << "award entry skipped, unusable type:" << type;
            continue;
        }
        const QString address = serverUrl + image.value(QStringLiteral("src")).toString();
        if (!staysOnServer(QUrl(address), server)) {
            qWarning().noquote() << "award entry skipped, address leaves the server:" << address;
            continue;
        }
        const QString file = animationFile(folder, type, uiLocale.bcp47Name());
        // An unchanged time alone is not enough to skip, since the file may have been removed or
        // belong to an interface language not used before.
        if (newTime == m_updateTime && QFile::exists(file))
            continue;
        // Two entries of the same type lead to the same file; the first one wins.
        if (m_pending.contains(file))
            continue;
        downloadGif(address, file);
    }
    // Set after the loop, because the loop still compares against the stored time. It reaches the
    // disk only through onAllFileSaved().
    if (!m_pending.isEmpty())
        m_updateTime = newTime;
}

void DownloadAwardFile::downloadGif(const QString &address, const QString &file)
{
    m_pending.insert(file, false);
    auto *downloader = new FileDownloader(QUrl(address), file, this);
    connect(downloader, &FileDownloader::finished, this, [this, downloader, file] {
        onGifDownloaded(file);
        downloader->deleteLater();
    });
    // The old animation stays: the downloader writes beside it and replaces it only when
    // the transfer is complete. The new time is then never written, so the next start
    // fetches again.
    connect(downloader, &FileDownloader::error, downloader,
            [downloader, address](int code, const QString &text) {
                qInfo().noquote() << "award animation not fetched:" << address << code << text;
                downloader->deleteLater();
            });
    downloader->download(QNetworkRequest::PreferNetwork);
}

void DownloadAwardFile::onGifDownloaded(QString file)
{
    // Files that are unknown or already ticked off are ignored, so no file counts twice. With
    // three downloads, the third distinct file brings m_savedCount to 3 and ends the run.
    auto it = m_pending.find(file);
    if (it == m_pending.end() || it.value())
        return;
    it.value() = true;
    ++m_savedCount;
    if (m_savedCount == m_pending.size())
        onAllFileSaved();
}

void DownloadAwardFile::onAllFileSaved()
{
    QFile file(m_cacheFile);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        QDataStream stream(&file);
        stream << m_updateTime;
        file.close();
    } else {
        qWarning().noquote() << "award update time not written:" << file.errorString();
    }
    // Also reached when the time could not be written; the files are in place by then.
    deleteLater();
}
