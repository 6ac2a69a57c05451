// The pick, its checks and the upload loop of imgsUpload.
#include "corekit/vunsettings.h"
#include "filechooser.h"
#include "homeworkbasewidget.h"
#include "homeworkutils.h"
#include "imagecheck.h"
#include "lobby/thememessagebox.h"
#include "webgateway.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonDocument>
#include <QPointer>
#include <QUuid>
#include <QtConcurrent>
#include <QtDebug>

namespace {

constexpr qint64 kMaxFileBytes = 26214400; // 25 MiB
constexpr int kMaxSide = 10000;

// The image's size as its header gives it; only a file whose header tells nothing is decoded
// (an unreadable one then measures 0 x 0). A small file that claims a huge size is refused
// on its claim, without being decoded here.
QSize imageSize(const QString &path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid())
        return size;
    return QImageReader(path).read().size();
}

QString nameList(QString names)
{
    // Each entry ends in a comma, so only the last one is cut: "a.png","b.png", becomes
    // "a.png","b.png". The callers pass a list with at least one entry.
    names.chop(1);
    return names;
}

QJsonObject recordOf(const QJsonObject &image)
{
    // A field missing from the gateway's image is undefined, and QJsonObject leaves such a key
    // out; "viewsrc" itself is always present.
    return QJsonObject { { "path", image.value("Path") },
                         { "src", image.value("Src") },
                         { "qal", image.value("Qal") },
                         { "viewsrc",
                           QJsonObject { { "Lpic", image.value("Lpic") },
                                         { "Mpic", image.value("Mpic") },
                                         { "Spic", image.value("Spic") } } } };
}

} // namespace

void HomeworkBaseWidget::imgsUpload(const QString &json, const QString &key)
{
    // Two batches must never mix their entries, and the page's spinner may have run out
    // while one is still uploading.
    if (batch != Batch::Idle) {
        qInfo() << "homework images upload refused: a batch is running" << batch;
        return;
    }
    const int max = jsonStrConvertToJsonObject(json).value("max").toInt();

    batch = Batch::Picking;
    QPointer<HomeworkBaseWidget> self(this);
    const QStringList picked = FileChooser::openImages(
        this, tr("Select images"), VunSettings::instance()->getSaveAsFilesPath(),
        tr("Image Files") + QStringLiteral("(*.png *.jpg *.jpeg)"));
    // The sub-page window may have closed while the dialog ran.
    if (!self)
        return;
    batch = Batch::Idle;
    if (picked.isEmpty())
        return;
    VunSettings::instance()->setSaveAsFilesPath(QFileInfo(picked.constFirst()).absolutePath());

    const QString refusal = checkPickedFiles(picked, max);
    if (!refusal.isEmpty()) {
        ThemeMessageBox<1>::information(this, tr("Information"), refusal, VunMessageBox::Ok,
                                        VunMessageBox::NoButton);
        return;
    }
    callbackKey = key;
    callbackDocument = callingDocument;
    files = picked;
    index = 0;
    results.clear();
    emit signalUploadHomeworkImage();
}

// Checks the count, then file size and pixel size. Only the first kind that failed is reported,
// with all the files it concerns. The limits themselves pass: a side of 10000 is accepted, 10001
// is not.
QString HomeworkBaseWidget::checkPickedFiles(const QStringList &picked, int max) const
{
    if (picked.size() > max)
        return tr("The number remaining of choose images is not more than %1").arg(max);
    QString tooBig, tooWide;
    for (const QString &file : picked) {
        const QFileInfo info(file);
        const QString entry = QStringLiteral("\"%1\",").arg(info.fileName());
        if (info.size() > kMaxFileBytes)
            tooBig += entry;
        const QSize size = imageSize(file);
        if (size.width() > kMaxSide || size.height() > kMaxSide)
            tooWide += entry;
    }
    if (!tooBig.isEmpty())
        return tr("The image size cannot exceed 25M: %1").arg(nameList(tooBig));
    if (!tooWide.isEmpty())
        return tr("The height or width of the image cannot exceed 10000px: %1")
            .arg(nameList(tooWide));
    return QString();
}

void HomeworkBaseWidget::uploadHomeworkImage()
{
    if (index < 0 || index >= files.size())
        return;
    batch = Batch::Shrinking;
    // The task holds only the path: the widget may be gone when it ends, and then its
    // result is dropped with the watcher.
    const QString path = files.at(index);
    watcher->setFuture(QtConcurrent::run([path] {
        // A JPEG cut in its scan data decodes, grey below the cut; it goes the way of an
        // unreadable file instead of up to the service.
        if (ImageCheck::jpegFileCut(path)) {
            qInfo().noquote() << "homework image cut short:" << path;
            return QByteArray();
        }
        return HomeworkUtils::encodeHomeworkImage(path, HomeworkUtils::getFileSuffix(path));
    }));
    startLoading(tr("Uploading"));
}

void HomeworkBaseWidget::adjustPixmapfinish()
{
    if (batch != Batch::Shrinking)
        return;
    // The bytes the size check measured: encoding the image again would only repeat them.
    const QByteArray encoded = watcher->result();
    const QString suffix = HomeworkUtils::getFileSuffix(files.at(index));
    const QString path = QStringLiteral("%1/%2.%3")
                             .arg(HomeworkUtils::getHomeworkTempFilesDir(),
                                  QUuid::createUuid().toString(QUuid::WithBraces), suffix);
    if (!HomeworkUtils::saveHomeworkImage(encoded, path)) {
        qInfo() << "homework image save failed";
        stopLoading();
        endBatch();
        return;
    }
    tempPath = path;
    batch = Batch::Uploading;
    engine->requestUploadHomeworkImage(tempPath, QString());
}

void HomeworkBaseWidget::uploadHomeworkImageSlot(const QJsonObject &reply, int networkError,
                                                 int errorNo, const QString &filePath)
{
    if (batch != Batch::Uploading || filePath != tempPath) {
        qInfo() << "homework image upload answer dropped:" << filePath;
        return;
    }
    stopLoading();
    const QJsonObject image = reply.value("image").toObject();
    // The server's name must not lead the copy out of the homework folder.
    const QString target = HomeworkUtils::homeworkFilePath(image.value("Src").toString());
    if (networkError != 0 || errorNo != 1 || target.isEmpty()) {
        if (networkError == 0 && errorNo == 1)
            qInfo() << "homework image upload answer refused:" << image.value("Src").toString();
        QString text = VunEngine::WebProxyError::convertUploadHomeworkImageError(
            networkError, networkError == 0 && errorNo == 1 ? 0 : errorNo);
        endBatch();
        ThemeMessageBox<1>::information(this, tr("Information"), text, VunMessageBox::Ok,
                                        VunMessageBox::NoButton);
        return;
    }
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile::copy(tempPath, target);
    results << QString::fromUtf8(QJsonDocument(image).toJson(QJsonDocument::Compact));

    if (files.size() == index + 1) {
        QJsonArray list;
        for (const QString &entry : qAsConst(results))
            list.append(recordOf(jsonStrConvertToJsonObject(entry)));
        const QString key = callbackKey;
        const QString document = callbackDocument;
        endBatch();
        answer(key, document, QJsonObject { { "list", list } });
        return;
    }
    ++index;
    emit signalUploadHomeworkImage();
}

void HomeworkBaseWidget::endBatch()
{
    batch = Batch::Idle;
    callbackKey.clear();
    callbackDocument.clear();
}
