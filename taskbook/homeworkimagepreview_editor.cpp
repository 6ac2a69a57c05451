// The editor's tools of the image preview window: entering and leaving, the drawing tools
// and their hover pop-ups, inserting images and emoticons, screenshots and the QR upload.
#include "boardpainter/vunpainter.h"
#include "corekit/vunsettings.h"
#include "corekit/vunutils.h"
#include "emoticonmenu.h"
#include "filechooser.h"
#include "homeworkimagepreview.h"
#include "sharedui/imageviewer.h"
#include "sharedui/imsignalobject.h"
#include "sharedui/uploadimagebyqrcodewidget.h"
#include "widgetkit/vunfontbox.h"

#include <QCursor>
#include <QEvent>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace {
// Switches the image window between viewing and drawing, and turns clicks on the tools into
// requests to the viewer's painter. Entering and leaving ask for the image first and then go
// through setEditing, which sets the viewer, the active tool and the visible button groups. The
// painter is fetched from the viewer at each use and may be null. Inserted pictures, from a file
// or a phone upload, go to the painter and then select the arrow tool. A screenshot may hide the
// window, and hideForShot remembers that it has to come back. Hover pop-ups are placed and hidden
// by eventFilter.
const int kHideDelayMs = 100;
const int kEmoticonWidth = 80;
const int kInsertBox = 400;
} // namespace

void HomeworkImagePreview::editBtnSlot()
{
    // Both steps come before setEditing: editorButtonMode reads this flag and isOriginal, and
    // downloadHomeworkImage sets isOriginal before it returns, even when the picture itself
    // arrives later.
    enteringEdit = true;
    downloadHomeworkImage(Src);
    setEditing(true);
}

void HomeworkImagePreview::backBtnSlot()
{
    // Asking for src again also clears isSourceShown, so a source image brought up by Revert no
    // longer counts as an edit.
    downloadHomeworkImage(Src);
    setEditing(false);
}

void HomeworkImagePreview::setEditing(bool on)
{
    // Must be set before penBtnSlot, which returns at once while the window is not editing.
    editing = on;
    imageViewer->setEnableEdit(on);
    if (on)
        penBtnSlot();
    else
        dragBtnSlot();
    // An edit-only window has no viewing state to go back to, so it keeps the editing tools
    // whatever value was passed in.
    if (editOnly) {
        m_backBtn->hide();
        editGroup->show();
        viewGroup->hide();
    } else if (editAllowed) {
        m_backBtn->setVisible(editing);
        editGroup->setVisible(editing);
        viewGroup->setVisible(!editing);
    } else {
        m_backBtn->hide();
        editGroup->hide();
        viewGroup->show();
    }
    updateSwitchButtons();
    updateButtonMode();
}

bool HomeworkImagePreview::hasDrawingEdits() const
{
    VunPainter *painter = imageViewer->getPainter();
    // The source image on screen counts as an edit even with nothing drawn, because it differs
    // from the record's src and Done has to upload it.
    return (painter && painter->getItemCount() > 0) || isSourceShown;
}

bool HomeworkImagePreview::hasEdits() const
{
    return hasDrawingEdits() || imageViewer->getImageRotate() != 0;
}

void HomeworkImagePreview::editorButtonMode()
{
    // The flag is used up by the first call after entering, when nothing is drawn yet and the
    // choice rests on the record: src equal to src_source gives Done (1), a different src gives
    // Revert (2). Later calls go by the edits.
    if (enteringEdit) {
        enteringEdit = false;
        setButtonMode(isOriginal ? 1 : 2);
        return;
    }
    setButtonMode(hasEdits() ? 1 : 2);
}

void HomeworkImagePreview::dragBtnSlot()
{
    m_dragBtn->setChecked(true);
    if (VunPainter *painter = imageViewer->getPainter())
        painter->mouseResetRequested();
}

void HomeworkImagePreview::selectBtnSlot()
{
    m_selectBtn->setChecked(true);
    if (VunPainter *painter = imageViewer->getPainter())
        painter->mouseArrowRequested();
}

void HomeworkImagePreview::penBtnSlot()
{
    if (!editing)
        return;
    // Built from the plain files at each call, so the mark for the chosen pen is added to a fresh
    // icon and not to one already marked.
    QIcon pen;
    pen.addFile(":/homework/images/homework/pen.png", QSize(36, 36), QIcon::Normal, QIcon::Off);
    pen.addFile(":/homework/images/homework/pen_pressed.png", QSize(36, 36), QIcon::Normal,
                QIcon::On);
    pen.addFile(":/homework/images/homework/pen_hover.png", QSize(36, 36), QIcon::Active,
                QIcon::Off);
    m_penBtn->setIcon(penBox->getIcon(pen));
    m_penBtn->setChecked(true);
    if (VunPainter *painter = imageViewer->getPainter()) {
        // Size and colour are handed over before the drawing request, so the tool starts with the
        // current choice. QColor built from a QRgb ignores its alpha, so the colour is opaque.
        painter->setChalkParam(penBox->getSelectedSize(), QColor(QRgb(penBox->getSelectedColor())));
        painter->chalkDrawRequested(VunPainter::ShapeType(penBox->getSelectedShape()));
    }
}

void HomeworkImagePreview::textBtnSlot()
{
    if (!editing)
        return;
    QIcon word;
    word.addFile(":/homework/images/homework/word.png", QSize(36, 36), QIcon::Normal, QIcon::Off);
    word.addFile(":/homework/images/homework/word_pressed.png", QSize(36, 36), QIcon::Normal,
                 QIcon::On);
    word.addFile(":/homework/images/homework/word_hover.png", QSize(36, 36), QIcon::Active,
                 QIcon::Off);
    // From the plain set each time: the box's mark is not drawn over an earlier one.
    m_textBtn->setIcon(textBox->getIcon(word));
    m_textBtn->setChecked(true);
    if (VunPainter *painter = imageViewer->getPainter()) {
        painter->setTextParam(textBox->getSelectedSize(),
                              QColor(QRgb(textBox->getSelectedColor())));
        painter->textRequested();
    }
}

void HomeworkImagePreview::deleteBtnSlot()
{
    if (VunPainter *painter = imageViewer->getPainter())
        painter->deleteRequested();
}

void HomeworkImagePreview::insertPixmap(const QString &file)
{
    VunPainter *painter = imageViewer->getPainter();
    if (!painter || !hasImage())
        return;
    QPixmap image = VunUtils::loadFromPath(file);
    if (image.isNull())
        return;
    // Only the width is fixed and the height follows the proportions: a 160x120 picture becomes
    // 80x60.
    image = image.scaledToWidth(kEmoticonWidth, Qt::FastTransformation);
    painter->imageRequested(&image, false);
    selectBtnSlot();
}

void HomeworkImagePreview::insertImageBtnSlot()
{
    if (!hasImage())
        return;
    // The file dialog runs its own event loop, in which this window can close and delete itself.
    // Hence the guard, and the second hasImage check, since the image on screen may have changed
    // meanwhile.
    QPointer<HomeworkImagePreview> self(this);
    const QString file = FileChooser::openImage(this, tr("Select image"),
                                                VunSettings::instance()->getSaveAsFilesPath(),
                                                tr("Image File(*.png *.jpg *.jpeg)"));
    if (!self || file.isEmpty() || !hasImage())
        return;
    QPixmap image = VunUtils::loadFromPath(file);
    if (image.isNull())
        return;
    // The bound is the smaller of 400 and the shown image's side, so a 1000x300 image gives
    // 400x300. An 800x200 insert is then too wide only and becomes 400x100; a 200x600 one is too
    // high only and becomes 100x300.
    const int maxW = qMin(kInsertBox, pixmap.width());
    const int maxH = qMin(kInsertBox, pixmap.height());
    // The comparisons are strict: a side exactly on the box's bound keeps the image as it is.
    if (image.width() > maxW && image.height() > maxH) {
        image = maxH < maxW ? image.scaledToHeight(maxH, Qt::SmoothTransformation)
                            : image.scaledToWidth(maxW, Qt::SmoothTransformation);
    } else if (image.width() > maxW && image.height() < maxH) {
        image = image.scaledToWidth(maxW, Qt::SmoothTransformation);
    } else if (image.width() < maxW && image.height() > maxH) {
        image = image.scaledToHeight(maxH, Qt::SmoothTransformation);
    }
    VunPainter *painter = imageViewer->getPainter();
    if (!painter)
        return;
    painter->imageRequested(&image, false);
    selectBtnSlot();
}

void HomeworkImagePreview::shotBtnSlot()
{
    if (VunPainter *painter = imageViewer->getPainter())
        painter->cutPictureRequested();
}

void HomeworkImagePreview::onMenuShot()
{
    closeQrWidget();
    shotCarpace->hide();
    if (VunPainter *painter = imageViewer->getPainter())
        painter->cutPictureRequested();
}

void HomeworkImagePreview::onMenuShotWithHide()
{
    closeQrWidget();
    shotCarpace->hide();
    // Without a drawing layer no capture would ever end, and the window and the shell would
    // stay hidden.
    VunPainter *painter = imageViewer->getPainter();
    if (!painter)
        return;
    // Set before hiding, because onShotFinished shows the window and the shell again only when it
    // finds this flag.
    hideForShot = true;
    ImSignalObject::instance()->hideImOnScreenshot(true);
    hide();
    painter->cutPictureRequested();
}

void HomeworkImagePreview::onShotFinished()
{
    // Runs for every capture, hidden or not; the flag is cleared before showing, so the window is
    // brought back once per hidden capture.
    selectBtnSlot();
    if (hideForShot) {
        hideForShot = false;
        ImSignalObject::instance()->hideImOnScreenshot(false);
        show();
    }
}

void HomeworkImagePreview::onShotCanceled()
{
    // A cancelled capture needs the same ending, or a window hidden for it would stay hidden.
    onShotFinished();
}

void HomeworkImagePreview::onUploadImageByQrcode()
{
    emit ImSignalObject::instance()->signalCloseOtherQrCodeWidget();
    // Closes this window's own earlier widget before qrWidget is overwritten, as the pointer is
    // the only handle kept here.
    closeQrWidget();
    qrWidget = new UploadImageByQRCodeWidget(this, false);
    connect(qrWidget.data(), &UploadImageByQRCodeWidget::acceptUploadImage, this,
            &HomeworkImagePreview::onUploadImageByQrCodeFinish);
    qrWidget->move((width() - qrWidget->width()) / 2, (height() - qrWidget->height()) / 2);
    qrWidget->show();
    qrWidget->raise();
}

void HomeworkImagePreview::onUploadImageByQrCodeFinish(const QPixmap &image)
{
    // The painter takes a non-const pointer, which the const signal argument cannot supply.
    QPixmap copy = image;
    VunPainter *painter = imageViewer->getPainter();
    if (painter && !copy.isNull())
        painter->imageRequested(&copy, false);
    closeQrWidget();
    selectBtnSlot();
}

void HomeworkImagePreview::closeQrWidget()
{
    if (!qrWidget)
        return;
    qrWidget->close();
    // Deleted later: the widget may be the sender of the signal being handled.
    qrWidget->deleteLater();
    // Cleared at once, since the deferred deletion would leave the pointer set until the event
    // loop runs; a second call then returns early.
    qrWidget = nullptr;
}

QWidget *HomeworkImagePreview::popupFor(QObject *button) const
{
    // A null result tells eventFilter that the watched object has no pop-up.
    if (button == m_penBtn)
        return penBox;
    if (button == m_textBtn)
        return textBox;
    if (button == m_shotBtn)
        return shotCarpace;
    if (button == m_emoticonBtn)
        return emoticonMenu;
    return nullptr;
}

void HomeworkImagePreview::placePopup(QWidget *button, QWidget *popup)
{
    // Sized to its contents now: the window's style sheet reaches the pop-up's rows only
    // once they are polished, after the pop-up was first laid out.
    popup->adjustSize();
    const QPoint centre = button->mapToGlobal(button->rect().center());
    const QSize size = popup->size();
    // Puts the pop-up's bottom edge on the button's top edge. With a button 36 high centred at y
    // 500 and a pop-up 100 high, the centre is 500 - 68 = 432, so it spans 382 to 482, where the
    // button begins.
    const QPoint popupCentre(centre.x(), centre.y() - (button->height() + size.height()) / 2);
    const QPoint local = mapFromGlobal(popupCentre);
    popup->move(local - QPoint(size.width() / 2, size.height() / 2));
}

bool HomeworkImagePreview::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == shotCarpace) {
        // The screenshot panel hides as soon as the cursor leaves it; the delayed check below runs
        // only when a button is left.
        if (event->type() == QEvent::Leave)
            shotCarpace->hide();
        return QWidget::eventFilter(watched, event);
    }
    QWidget *popup = popupFor(watched);
    auto *button = qobject_cast<QWidget *>(watched);
    if (popup && button) {
        if (event->type() == QEvent::Enter) {
            popup->hide();
            placePopup(button, popup);
            popup->show();
            popup->raise();
        } else if (event->type() == QEvent::Leave) {
            QPointer<QWidget> guardPopup(popup);
            QPointer<QWidget> guardButton(button);
            // The delay gives the cursor time to cross from the button to its pop-up. With this
            // window as context the timer does not fire after its destruction, and the guards
            // cover either widget going earlier.
            QTimer::singleShot(kHideDelayMs, this, [guardPopup, guardButton] {
                if (!guardPopup || !guardButton)
                    return;
                const QPoint pos = QCursor::pos();
                // geometry() is relative to the parent, so the cursor is mapped into the parent's
                // coordinates and not the widget's own.
                const bool overPopup = guardPopup->geometry().contains(
                    guardPopup->parentWidget()->mapFromGlobal(pos));
                const bool overButton = guardButton->geometry().contains(
                    guardButton->parentWidget()->mapFromGlobal(pos));
                if (!overPopup && !overButton)
                    guardPopup->hide();
            });
        }
    }
    // The event is passed on, so the button still gets its own hover handling.
    return QWidget::eventFilter(watched, event);
}
