// The viewing half of the image preview window: stepping, fit and zoom, rotation, sharing,
// saving a copy and removing an image from the list.
#include "corekit/vunsettings.h"
#include "enginecore/coreengine.h"
#include "filechooser.h"
#include "homeworkimagepreview.h"
#include "homeworkutils.h"
#include "lobby/thememessagebox.h"
#include "sharedui/contactsselectwidget.h"
#include "sharedui/imageviewer.h"
#include "talkengine.h"
#include "widgetkit/vundialog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QSaveFile>
#include <QUrl>
#include <QtDebug>

// The guard keeps index at 0 or above and refuses stepping while editing is set. index moves
// first, so the image asked for belongs to the new position.
void HomeworkImagePreview::leftSwitchBtnSlot()
{
    if (editing || index <= 0)
        return;
    --index;
    updateSwitchButtons();
    downloadHomeworkImage(Src);
}

void HomeworkImagePreview::rightSwitchBtnSlot()
{
    // With 3 records the last index is 2, so 2 >= 2 stops the step. An empty list stops as well,
    // because size() - 1 is then -1.
    if (editing || index >= list.size() - 1)
        return;
    ++index;
    updateSwitchButtons();
    downloadHomeworkImage(Src);
}

// Exactly one of the two buttons is offered at a time, and originalSizeMode is true just while
// that is the adapt button. Go through this method rather than setting one of the three alone.
void HomeworkImagePreview::setRestoreBtnVisible(bool visible)
{
    originalSizeMode = !visible;
    m_restoreBtn->setVisible(visible);
    m_adaptBtn->setVisible(!visible);
}

void HomeworkImagePreview::updateRestoreEnabled()
{
    // The scale is a floating-point number, so it is compared with 1.0 within a tolerance. At 1.0
    // restoring would change nothing and the button is greyed; at 1.1 the difference of 0.1
    // enables it.
    m_restoreBtn->setEnabled(qAbs(imageViewer->getImageScale() - 1.0) > 1e-12);
}

void HomeworkImagePreview::updateZoomButtons()
{
    m_zoomInBtn->setEnabled(imageViewer->getZoominEnableState());
    m_zoomOutBtn->setEnabled(imageViewer->getZoomoutEnableState());
}

void HomeworkImagePreview::adaptBtnSlot()
{
    setRestoreBtnVisible(true);
    imageViewer->adjustImageToViewerSize();
    // Both updates read the viewer's state, so they have to follow the fit, which can change the
    // scale.
    updateRestoreEnabled();
    updateZoomButtons();
}

// The restore button is hidden here, so its enabled state can wait: the fit and zoom slots refresh
// it when they show it again.
void HomeworkImagePreview::restoreBtnSlot()
{
    setRestoreBtnVisible(false);
    imageViewer->adjustViewerToImageSize();
}

// A zoom step leaves original-size mode, so the restore button comes back. Should the step land on
// a scale of 1.0, updateRestoreEnabled greys it again.
void HomeworkImagePreview::zoominBtnSlot()
{
    imageViewer->zoominImage(QPoint());
    setRestoreBtnVisible(true);
    updateZoomButtons();
    updateRestoreEnabled();
}

void HomeworkImagePreview::zoomoutBtnSlot()
{
    imageViewer->zoomoutImage(QPoint());
    setRestoreBtnVisible(true);
    updateZoomButtons();
    updateRestoreEnabled();
}

// The new scale passed in is ignored; the viewer itself is asked whether it can still zoom either
// way.
void HomeworkImagePreview::imageSizeChange(double)
{
    updateZoomButtons();
}

void HomeworkImagePreview::rotateBtnSlot()
{
    if (hasDrawingEdits()) {
        // The window may be destroyed while the question is open, so self is tested before any
        // member is used again.
        QPointer<HomeworkImagePreview> self(this);
        const int answer = ThemeMessageBox<1>::question(
            this, tr("Information"),
            tr("Rotating the image will remove current edits made to this image. Do you want "
               "to rotate?"),
            VunMessageBox::Yes | VunMessageBox::No, VunMessageBox::Yes);
        if (!self || answer != VunMessageBox::Yes)
            return;
    }
    imageViewer->clearVunPainter();
    imageViewer->rotateImage();
    imageViewer->adjustImageToViewerSize();
    // hasEdits is asked after the drawings are cleared and the image is turned, so the button mode
    // matches what is left.
    if (editing)
        setButtonMode(hasEdits() ? 1 : 2);
}

void HomeworkImagePreview::shareBtnSlot()
{
    if (!hasImage())
        return;
    // The path is copied before the dialog runs, so the image sent is the one that was current
    // when sharing began, even if localPath changes meanwhile.
    const QString file = localPath;
    auto *picker = new ContactsSelectWidget(1, VunEngine::ClusterID(0, 0), false, nullptr);
    QPointer<VunDialog> dialog = new VunDialog(picker, tr("Share image"), false, true, this);
    connect(picker, &ContactsSelectWidget::clickBtnOk, dialog.data(), &QDialog::accept);
    connect(picker, &ContactsSelectWidget::clickBtnCancel, dialog.data(), &QDialog::reject);
    QPointer<HomeworkImagePreview> self(this);
    const int result = dialog->exec();
    // The dialog is a child of this window and goes with it, so both pointers are tested after
    // exec.
    if (!self || !dialog)
        return;
    // The selection is copied out while the dialog that was given the picker still exists.
    // Deleting comes before the result is tested, so a cancelled dialog is freed too.
    const QList<VunEngine::ClusterID> contacts = picker->getSelectedContacts();
    delete dialog.data();
    if (result != QDialog::Accepted)
        return;
    for (const VunEngine::ClusterID &contact : contacts) {
        if (contact.type == 99)
            continue;
        VunEngine::ChatEngine::instance()->sendImageFile(contact, QUrl::fromLocalFile(file));
    }
}

void HomeworkImagePreview::saveBtnSlot()
{
    if (!hasImage())
        return;
    const QString source = localPath;
    const QString folder = VunSettings::instance()->getSaveAsFilesPath();
    if (!QFileInfo::exists(folder))
        QDir().mkpath(folder);
    const QString suffix = HomeworkUtils::getFileSuffix(source);
    // The suggested name takes the server's clock, not the local one: at 14:07:09 a png copy gets
    // a name ending in "_140709.png".
    const QString name
        = VunEngine::CoreEngine::instance()->getServerTime().toString("yyyyMMdd_hhmmss") + "."
        + suffix;
    QPointer<HomeworkImagePreview> self(this);
    QString chosen = FileChooser::saveFile(this, tr("Save File"), folder + "/" + name,
                                           QStringLiteral(" (*.%1)").arg(suffix));
    if (!self || chosen.isEmpty())
        return;
    VunSettings::instance()->setSaveAsFilesPath(chosen);
    // The bytes are copied without conversion, so the source's suffix is appended, not swapped in:
    // "photo.jpg" chosen for a png becomes "photo.jpg.png". The comparison is case-sensitive.
    if (HomeworkUtils::getFileSuffix(chosen) != suffix) {
        chosen += "." + suffix;
        // The dialog asked about the name the user typed, not about this one.
        if (QFileInfo::exists(chosen)) {
            const int answer = ThemeMessageBox<1>::question(
                this, tr("Information"),
                tr("%1 already exists. Do you want to replace it?")
                    .arg(QFileInfo(chosen).fileName()),
                VunMessageBox::Yes | VunMessageBox::No, VunMessageBox::No);
            if (!self || answer != VunMessageBox::Yes)
                return;
        }
    }
    // The copy is written beside the target and only then put in its place, so a failed
    // copy leaves an existing file as it was.
    QFile in(source);
    QSaveFile out(chosen);
    bool saved = in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly);
    // Copies in pieces of 1 MiB (1 << 20 bytes), so a large image is never held whole. An empty
    // read before the end counts as a failure and also ends the loop.
    while (saved && !in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        saved = !chunk.isEmpty() && out.write(chunk) == chunk.size();
    }
    // commit stands last in the chain, so the target is replaced only after every read and write
    // has succeeded.
    saved = saved && in.error() == QFileDevice::NoError && out.commit();
    if (!saved) {
        out.cancelWriting();
        qInfo() << "homework image copy failed" << chosen;
        ThemeMessageBox<1>::information(this, tr("Information"),
                                        tr("The image could not be saved to %1.").arg(chosen),
                                        VunMessageBox::Ok, VunMessageBox::NoButton);
    }
}

void HomeworkImagePreview::removeBtnSlot()
{
    if (!editAllowed || editing || index < 0 || index >= list.size())
        return;
    QPointer<HomeworkImagePreview> self(this);
    const int answer = ThemeMessageBox<1>::question(
        this, tr("Information"), tr("Are you sure you want delete the image?"),
        VunMessageBox::Yes | VunMessageBox::No, VunMessageBox::Yes);
    if (!self || answer != VunMessageBox::Yes)
        return;
    // Later records move down by one, so index now names the record that followed the removed one.
    list.removeAt(index);
    // The record on screen is gone: nothing shown counts any more until the next image is.
    if (shownIndex == index)
        shownIndex = -1;
    else if (shownIndex > index)
        --shownIndex;
    // With no record left there is nothing to step to or load, so the window closes and the code
    // below can rely on a non-empty list.
    if (list.isEmpty()) {
        closeBtnSlot();
        return;
    }
    // Removing the last record leaves index one too high: with 3 records and index 2, the size
    // becomes 2 and index is set to 1.
    if (index > list.size() - 1)
        index = list.size() - 1;
    updateSwitchButtons();
    downloadHomeworkImage(Src);
}
