/*
 * One row of the download list, which shows a file's icon, name, sizes, speed and progress and
 * runs its own FileDownloader. setDownloadFile must come before startDownload, as it hands over
 * the address and the target path. From then on the downloader's signals update the labels and end
 * the row through the finish or the error slot. The row does not delete itself: it emits
 * deleteItem and leaves the removal to the receiver.
 */
#include "imclouddownloadlistitem.h"

#include "corekit/filedownloader.h"
#include "corekit/vunutils.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <climits>

ImCloudDownloadListItem::ImCloudDownloadListItem(QWidget *parent)
    : QWidget(parent)
    , iconLabel(new QLabel(this))
    , fileNameLabel(new QLabel(this))
    , sizesLabel(new QLabel(tr("Waiting start"), this))
    , speedLabel(new QLabel(this))
    , abortBtn(new QPushButton(this))
    , progressBar(new QProgressBar(this))
    , downloader(new FileDownloader(this))
{
    QFile qss(":/im/qss/ImCloudDownload/imclouddownloadlistitem.qss");
    if (qss.open(QIODevice::ReadOnly))
        setStyleSheet(QString::fromUtf8(qss.readAll()));
    // The sizes in the row depend on each other: 340 less the side margins of 16 leaves 308
    // pixels, enough for the bar of 304 and for icon, text, button and gaps, 58 + 9 + 200 + 9 + 16
    // = 292.
    setFixedSize(340, 90);
    setObjectName("imCloudDownloadListItem");
    // A QWidget subclass does not paint a style sheet's background without this attribute.
    setAttribute(Qt::WA_StyledBackground);

    iconLabel->setObjectName("fileTypeIconLabel");
    iconLabel->setFixedSize(58, 58);
    iconLabel->setAlignment(Qt::AlignCenter);
    iconLabel->setPixmap(QPixmap(":/images/null_avatar.png"));
    fileNameLabel->setObjectName("fileNameLabel");
    fileNameLabel->setFixedSize(200, 38);
    fileNameLabel->setWordWrap(true);
    fileNameLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    sizesLabel->setObjectName("downloadSizesLabel");
    sizesLabel->setFixedSize(120, 15);
    sizesLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    speedLabel->setObjectName("downloadSpeedLabel");
    speedLabel->setFixedSize(60, 15);
    speedLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    abortBtn->setObjectName("abortBtn");
    abortBtn->setFixedSize(16, 16);
    progressBar->setObjectName("downloadProgressBar");
    progressBar->setFixedSize(304, 4);
    progressBar->setTextVisible(false);
    progressBar->setValue(0);

    auto *sizesRow = new QHBoxLayout;
    sizesRow->setContentsMargins(0, 0, 0, 0);
    sizesRow->setSpacing(0);
    sizesRow->addWidget(sizesLabel, 0, Qt::AlignLeft | Qt::AlignBottom);
    sizesRow->addSpacing(10);
    sizesRow->addWidget(speedLabel, 0, Qt::AlignRight | Qt::AlignBottom);
    auto *textColumn = new QVBoxLayout;
    textColumn->setContentsMargins(0, 0, 0, 0);
    textColumn->setSpacing(0);
    textColumn->addWidget(fileNameLabel, 0, Qt::AlignLeft | Qt::AlignTop);
    textColumn->addStretch();
    textColumn->addLayout(sizesRow);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(iconLabel);
    row->addSpacing(9);
    row->addLayout(textColumn);
    row->addSpacing(9);
    row->addWidget(abortBtn, 0, Qt::AlignVCenter);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 10, 16, 10);
    outer->setSpacing(0);
    outer->addLayout(row);
    outer->addSpacing(10);
    outer->addWidget(progressBar, 0, Qt::AlignBottom);

    downloader->setCalcSpeed(true);
    connect(downloader, &FileDownloader::downloadProgress, this,
            &ImCloudDownloadListItem::setDownloadProgress);
    connect(downloader, &FileDownloader::downloadSpeed, this,
            &ImCloudDownloadListItem::setDownloadSpeed);
    connect(downloader, &FileDownloader::finished, this,
            &ImCloudDownloadListItem::onDownloadFinish);
    connect(downloader, &FileDownloader::error, this, &ImCloudDownloadListItem::onDonloadError);
    connect(abortBtn, &QPushButton::clicked, this, &ImCloudDownloadListItem::abortDownload);
}

// Prepares the row without starting the transfer. Name and icon are both derived from the target
// path, so the row shows the name the file will have on disk.
void ImCloudDownloadListItem::setDownloadFile(const QString &url, const QString &path,
                                              const QString &)
{
    this->path = path;
    downloader->setTargetUrl(QUrl(url, QUrl::TolerantMode));
    downloader->setFileLocation(path);
    const QFileInfo info(path);
    fileName = info.fileName();
    // The label wraps, so the name may take twice its width, 400 pixels, before it is cut with an
    // ellipsis.
    fileNameLabel->setText(fileNameLabel->fontMetrics().elidedText(fileName, Qt::ElideRight,
                                                                   fileNameLabel->width() * 2));
    // suffix() is the part after the last dot: "a.tar.gz" is looked up as "gz" and gets the
    // default icon.
    const QPixmap icon = VunUtils::loadFromPath(fileTypeIcon(info.suffix()));
    iconLabel->setPixmap(
        icon.scaled(iconLabel->size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

void ImCloudDownloadListItem::startDownload()
{
    // Set first, so that a slot run during the download call already finds the row marked as
    // started.
    started = true;
    downloader->download(QNetworkRequest::PreferNetwork);
}

// A running transfer is only told to stop, and the row then goes away through the error slot. A
// row whose downloader is not running, such as one still waiting, asks for its removal directly.
void ImCloudDownloadListItem::abortDownload()
{
    if (downloader->isRunning()) {
        // Must precede abort(), since the error may be signalled from inside that call and
        // onDonloadError reads the flag to keep quiet.
        aborted = true;
        downloader->abort();
    } else {
        emit deleteItem(this);
    }
}

void ImCloudDownloadListItem::setDownloadProgress(qlonglong received, qlonglong total)
{
    // The bar counts in int: files past 2 GiB are shown in units large enough to fit.
    qint64 unit = 1;
    // For 3 GiB, 3221225472 exceeds INT_MAX, so unit becomes 2 and the bar counts to 1610612736.
    // Taking the larger of the two values keeps received in range as well.
    while (qMax(received, total) / unit > INT_MAX)
        unit *= 2;
    // The maximum goes first because QProgressBar ignores a value outside its current range. Both
    // are divided by the same unit, which keeps the proportion.
    progressBar->setMaximum(int(total / unit));
    progressBar->setValue(int(received / unit));
    sizesLabel->setText(QString("%1/%2").arg(formatSize(received), formatSize(total)));
}

void ImCloudDownloadListItem::setDownloadSpeed(qlonglong bytes, qlonglong elapsedMs)
{
    if (elapsedMs <= 0)
        return; // no meaningful rate: the label keeps the last one
    // The factor is a double, so large byte counts do not overflow in the product. 1048576 bytes
    // in 500 ms give 2097152, shown as "2.0MB/s".
    const qint64 rate = qint64(bytes * 1000.0 / elapsedMs);
    speedLabel->setText(formatSize(rate) + "/s");
}

void ImCloudDownloadListItem::onDownloadFinish()
{
    // The notice goes out before deleteItem, whose receiver may dispose of the row.
    emit downloadFinishNotice(tr("%1 download success").arg(fileName));
    emit deleteItem(this);
}

void ImCloudDownloadListItem::onDonloadError(int code, QString text)
{
    qInfo() << "cloud download error" << code << text;
    // A stop asked for by the user is no failure and gives no notice; the row is removed either
    // way.
    if (!aborted)
        emit downloadFinishNotice(tr("%1 download failed").arg(fileName) + "," + text);
    emit deleteItem(this);
}

// Units step at powers of 1024, with one decimal from KB upwards and the number written in the
// default locale: 1536 becomes "1.5KB" where the decimal sign is a point.
QString ImCloudDownloadListItem::formatSize(qint64 size) const
{
    const QLocale locale;
    if (size < 1024)
        return locale.toString(size) + "Byte";
    if (size < 0x100000)
        return locale.toString(size / 1024.0, 'f', 1) + "KB";
    if (size < 0x40000000)
        return locale.toString(size / 1048576.0, 'f', 1) + "MB";
    return locale.toString(size / 1073741824.0, 'f', 1) + "GB";
}

// Maps a suffix without its dot to an icon resource. The comparison is case-sensitive, so "pdf"
// finds its icon, while "PDF", an unlisted suffix or an empty one falls through to the default.
QString ImCloudDownloadListItem::fileTypeIcon(const QString &suffix) const
{
    // Static, so the table is built on the first call and then shared by the rows.
    static const QList<QPair<QStringList, QString>> table = {
        { { "mp4", "3gp", "mpg", "mpeg", "3g2", "avi", "flv", "wmv", "h264", "m4v", "mj2", "mov",
            "ogg", "ogv", "rm", "qt", "vob", "webm" },
          ":/chat/images/chat/file_video.svg" },
        { { "doc", "docx" }, ":/chat/images/chat/file_word.svg" },
        { { "txt", "html", "htm",  "css", "js",     "as",     "cpp", "c",   "cc",
            "cxx", "h",    "java", "md",  "matlab", "pascal", "pl",  "php", "py",
            "r",   "rb",   "ru",   "sql", "swift",  "rbx",    "rx",  "go" },
          ":/chat/images/chat/file_txt.svg" },
        { { "mp3", "wav", "wma", "acc", "flac", "m4a", "oga", "aac" },
          ":/chat/images/chat/file_audio.svg" },
        { { "ppt", "pptx", "pptm" }, ":/chat/images/chat/file_ppt.svg" },
        { { "pdf" }, ":/chat/images/chat/file_pdf.svg" },
        { { "jpg", "jpeg", "png", "bmp" }, ":/chat/images/chat/file_image.svg" },
        { { "qal", "qot", "qum", "qen", "qip" }, ":/chat/images/chat/file_vun.svg" },
    };
    for (const auto &entry : table) {
        if (entry.first.contains(suffix, Qt::CaseSensitive))
            return entry.second;
    }
    return ":/chat/images/chat/file_default.svg";
}
