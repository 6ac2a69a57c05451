// Fetching the shown image: the local copy in the homework folder first, else a download
// stored there; and sizing the window to the first image.
#include "corekit/vunutils.h"
#include "enginecore/coreengine.h"
#include "homeworkimagepreview.h"
#include "homeworkutils.h"
#include "imagecheck.h"
#include "lobby/thememessagebox.h"
#include "sharedui/imageviewer.h"
#include "webgateway.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QWindow>
#include <QtDebug>

namespace {
const int kChrome = 32 + 60; // title bar and tool bar

QString recordName(const QJsonObject &record, HomeworkImagePreview::DownloadFileType type)
{
    switch (type) {
    case HomeworkImagePreview::SrcSource:
        return record.value("src_source").toString();
    case HomeworkImagePreview::Qal:
        return record.value("qal").toString();
    case HomeworkImagePreview::Src:
        break;
    }
    return record.value("src").toString();
}

// A body that decodes is not yet a whole file: a JPEG cut in its scan data still decodes,
// grey below the cut. And a body is measured by its header before it is decoded: a few
// hundred KiB may claim a picture of gigabytes; what the upload rule refuses is not taken.
bool isWholeImage(const QByteArray &data)
{
    if (data.isEmpty())
        return false;
    const QSize claimed = ImageCheck::claimedSize(data);
    if (!claimed.isValid() || claimed.width() > ImageCheck::kMaxSide
        || claimed.height() > ImageCheck::kMaxSide) {
        qInfo() << "homework image download refused, size" << claimed;
        return false;
    }
    return !QImage::fromData(data).isNull() && !ImageCheck::jpegCut(data);
}
} // namespace

bool HomeworkImagePreview::hasImage() const
{
    return shownIndex >= 0 && shownIndex == index && shownLocalPath == localPath
        && !localPath.isEmpty() && !pixmap.isNull();
}

void HomeworkImagePreview::restoreShown()
{
    if (shownIndex >= 0 && shownIndex < list.size()) {
        index = shownIndex;
        localPath = shownLocalPath;
        remoteUrl = shownRemoteUrl;
        downloadType = shownType;
        isOriginal = shownOriginal;
        isSourceShown = shownSource;
    } else {
        // Nothing usable on screen: the actions that need an image find none.
        shownIndex = -1;
        localPath.clear();
        remoteUrl.clear();
        isSourceShown = false;
    }
    updateSwitchButtons();
}

void HomeworkImagePreview::downloadHomeworkImage(DownloadFileType type)
{
    if (index < 0 || index >= list.size())
        return;
    const QJsonObject record = list.at(index).toObject();
    const QString path = record.value("path").toString();
    const QString name = recordName(record, type);
    downloadType = type;
    isSourceShown = type == SrcSource;
    isOriginal = name == record.value("src_source").toString();
    localPath = HomeworkUtils::homeworkFilePath(name);
    remoteUrl = QStringLiteral("%1/homework/%2/%3")
                    .arg(VunEngine::CoreEngine::instance()->getServerUrl(), path, name);

    if (localPath.isEmpty()) {
        // A name that would leave the homework folder is treated as a failed download,
        // answered later like one, so that nothing runs inside the caller.
        qInfo() << "homework image name refused" << name;
        const QString url = remoteUrl;
        QMetaObject::invokeMethod(
            this, [this, url] { downloadHomeworkImageSlot(url, QByteArray(), -1, QString()); },
            Qt::QueuedConnection);
        return;
    }
    if (QFileInfo(localPath).isFile()) {
        const QPixmap local = VunUtils::loadFromPath(localPath);
        if (!local.isNull()) {
            showPixmap(local);
            return;
        }
        // An unreadable local copy is fetched again rather than shown as nothing.
    }
    QDir().mkpath(QFileInfo(localPath).path());
    pendingDownloads.insert(remoteUrl, localPath);
    pendingIndexes.insert(remoteUrl, index);
    engine->requestDownloadFile(remoteUrl);
    startLoading(tr("Loading"));
}

void HomeworkImagePreview::downloadHomeworkImageSlot(const QString &url, const QByteArray &data,
                                                     int networkError, const QString &)
{
    stopLoading();
    const bool known = pendingDownloads.contains(url) || networkError == -1;
    const QString target = pendingDownloads.take(url);
    const int askedIndex = pendingIndexes.take(url);
    if (!known)
        return;
    // The reply belongs to what is being asked for now only when the window still waits
    // for that very address at that index; anything else is stored, not shown.
    const bool current
        = url == remoteUrl && (networkError == -1 || askedIndex == index) && !hasImage();

    bool stored = false;
    if (networkError == 0 && isWholeImage(data)) {
        // The target is checked again: a link put in its way since the request counts too.
        const QString checked = HomeworkUtils::homeworkFilePath(
            QDir(HomeworkUtils::getHomeworkFilesDir()).relativeFilePath(target));
        if (!checked.isEmpty() && checked == QDir::cleanPath(target)) {
            QSaveFile file(target);
            stored = file.open(QIODevice::WriteOnly) && file.write(data) == data.size()
                && file.commit();
        }
    }

    if (stored) {
        if (current) {
            const QPixmap image = VunUtils::loadFromPath(target);
            if (!image.isNull()) {
                showPixmap(image);
                return;
            }
        } else {
            return;
        }
    }
    if (!current)
        return;

    restoreShown();
    QPointer<HomeworkImagePreview> self(this);
    ThemeMessageBox<1>::information(
        this, tr("Information"),
        VunEngine::WebProxyError::networkErrorToString(networkError > 0 ? networkError : 0,
                                                       tr("Download image error")),
        VunMessageBox::Ok, VunMessageBox::NoButton);
    if (!self)
        return;
    if (editOnly)
        close();
}

void HomeworkImagePreview::showPixmap(const QPixmap &image)
{
    if (image.isNull())
        return;
    pixmap = image;
    if (firstShow) {
        firstShow = false;
        fitWindowToImage();
    }
    imageViewer->loadPixmap(pixmap);
    shownIndex = index;
    shownLocalPath = localPath;
    shownRemoteUrl = remoteUrl;
    shownType = downloadType;
    shownOriginal = isOriginal;
    shownSource = isSourceShown;
    updateRestoreEnabled();
    setRestoreBtnVisible(true);
    updateZoomButtons();
}

void HomeworkImagePreview::fitWindowToImage()
{
    show();
    if (pixmap.isNull())
        return;
    int w = pixmap.width();
    int h = pixmap.height() + kChrome;
    QScreen *screen = windowHandle() ? windowHandle()->screen() : QGuiApplication::primaryScreen();
    const QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
    if (w > avail.width() || h > avail.height()) {
        const QSize scaled
            = pixmap.size().scaled(avail.width(), avail.height() - kChrome, Qt::KeepAspectRatio);
        w = scaled.width();
        h = scaled.height();
    }
    w = qMax(w, 842) - 20;
    h = qMax(h, 500 - kChrome) - 20;
    const QSize fitted = pixmap.size().scaled(w, h, Qt::KeepAspectRatio);
    resize(QSize(fitted.width() + 8, fitted.height() + kChrome + 8).expandedTo(minimumSize()));
    move(avail.center() - rect().center());
}
