// Done, Revert and the re-upload of an edited image.
#include "homeworkimagepreview.h"
#include "homeworkutils.h"
#include "lobby/thememessagebox.h"
#include "sharedui/imageviewer.h"
#include "webgateway.h"
#include "widgetkit/waitingspinnerwidget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <QtDebug>

namespace {
// Saves an edited image, uploads it and puts the server's answer into the image list. Done writes
// the drawing to one uniquely named temporary file and an adjusted version to another, and sends
// the second. pendingUploads remembers which record each file replaces until its reply arrives.
// Revert only brings up the source image, which Done then uploads like any other edit.
QString tempName(const QString &suffix)
{
    return QStringLiteral("%1/%2.%3")
        .arg(HomeworkUtils::getHomeworkTempFilesDir(),
             QUuid::createUuid().toString(QUuid::WithBraces), suffix);
}
} // namespace

void HomeworkImagePreview::finishBtnSlot()
{
    if (!hasImage())
        return;
    if (hasEdits()) {
        const QString suffix = HomeworkUtils::getFileSuffix(localPath);
        const QString drawn = tempName(suffix);
        if (!imageViewer->saveImage(drawn)) {
            qInfo() << "homework image save failed";
            return;
        }
        const QString shrunk = tempName(suffix);
        if (!HomeworkUtils::saveHomeworkImage(HomeworkUtils::encodeHomeworkImage(drawn, suffix),
                                              shrunk)) {
            qInfo() << "homework image save failed";
            return;
        }
        downloadType = Src;
        uploadHomeworkImage(shrunk, QString());
        return;
    }
    if (editOnly) {
        close();
        return;
    }
    backBtnSlot();
}

void HomeworkImagePreview::uploadHomeworkImage(const QString &path, const QString &extra)
{
    uploadPath = path;
    // The index is stored now because another image may be current when the reply comes.
    pendingUploads.insert(path, index);
    engine->requestUploadHomeworkImage(path, extra);
    startLoading(tr("Uploading"));
}

void HomeworkImagePreview::uploadHomeworkImage(const QByteArray &data)
{
    engine->requestUploadHomeworkImage(data);
    startLoading(tr("Uploading"));
}

void HomeworkImagePreview::uploadHomeworkImageSlot(const QJsonObject &reply, int networkError,
                                                   int errorNo, const QString &text)
{
    stopLoading();
    // The gateway names the file each reply belongs to; the shared uploadPath only serves
    // a reply without one.
    const QString file = text.isEmpty() ? uploadPath : text;
    const int target = pendingUploads.contains(file) ? pendingUploads.take(file) : index;

    const QJsonObject image = reply.value("image").toObject();
    const QString src = image.value("Src").toString();
    const QString localCopy = HomeworkUtils::homeworkFilePath(src);
    const bool ok = networkError == 0 && errorNo == 1;
    // Checked before the list is touched: a refused name or a vanished index leaves the old record
    // in place.
    if (!ok || localCopy.isEmpty() || target < 0 || target >= list.size()) {
        if (ok)
            qInfo() << "homework upload answer refused" << src;
        // The box runs an event loop in which the window may be deleted, so no member is used
        // after it.
        ThemeMessageBox<1>::information(
            this, tr("Information"),
            ok ? tr("Upload image error")
               : VunEngine::WebProxyError::convertUploadHomeworkImageError(networkError, errorNo),
            VunMessageBox::Ok, VunMessageBox::NoButton);
        return;
    }

    const QJsonObject old = list.at(target).toObject();
    QJsonObject record;
    record.insert("path", image.value("Path"));
    record.insert("src", image.value("Src"));
    // Carried over from the old record, so that Revert can still reach the source after repeated
    // edits.
    record.insert("src_source", old.value("src_source"));
    record.insert("qal", image.value("Qal"));
    record.insert("viewsrc",
                  QJsonObject { { "Lpic", image.value("Lpic") },
                                { "Mpic", image.value("Mpic") },
                                { "Spic", image.value("Spic") } });
    list[target] = record;

    if (editOnly) {
        closeBtnSlot();
        return;
    }
    QDir().mkpath(QFileInfo(localCopy).path());
    // Storing the sent file under its new name lets downloadHomeworkImage find it locally instead
    // of fetching it.
    if (!QFileInfo::exists(localCopy) && !file.isEmpty())
        QFile::copy(file, localCopy);
    // The record is updated, but a different image now on screen is left alone.
    if (target != index)
        return;
    downloadHomeworkImage(Src);
    if (editing)
        setEditing(false);
}

void HomeworkImagePreview::initBtnSlot()
{
    QPointer<HomeworkImagePreview> self(this);
    const int answer = ThemeMessageBox<1>::question(
        this, tr("Information"),
        tr("Reverting the image will remove all edits made to this image. Do you want to "
           "revert?"),
        VunMessageBox::Yes | VunMessageBox::No, VunMessageBox::Yes);
    if (!self || answer != VunMessageBox::Yes)
        return;
    // Shows Done, because the source image counts as an edit and the record keeps its src until
    // Done uploads it.
    setButtonMode(1);
    downloadHomeworkImage(SrcSource);
}
