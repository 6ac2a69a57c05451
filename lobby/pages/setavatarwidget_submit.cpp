// SetAvatarWidget: choosing a photo and sending the profile (photo upload, then nickname).
#include "avatarbutton.h"
#include "corekit/imageop.h"
#include "corekit/vunutils.h"
#include "enginecore/avatarmanager.h"
#include "enginecore/coreengine.h"
#include "portraitkit.h"
#include "setavatarwidget.h"
#include "webgateway.h"
#include "webgateway/webproxyerror.h"
#include "widgetkit/qcustomlineedit.h"
#include "widgetkit/qcustomtooltip.h"
#include "widgetkit/vundialog.h"
#include "widgetkit/waitingspinnerwidget.h"

#include <QBuffer>
#include <QDebug>
#include <QPointer>
#include <QPushButton>

using VunEngine::CoreEngine;

// Runs the photo editor as a modal dialog and keeps the result in memory. Nothing is uploaded
// until the user presses Complete.
void SetAvatarWidget::onClickAvatar()
{
    // The owner deletes this window when the main window goes, which may happen inside the
    // editor's loop: the dialog then goes with its parent, so it lives on the heap, and
    // nothing of this window is touched once it has gone.
    QPointer<SetAvatarWidget> self(this);
    auto *editor = new MakeAvatarWidget;
    QPointer<VunDialog> dialog = new VunDialog(editor, tr("Set Profile Photo"), false, true, this);
    connect(editor, &MakeAvatarWidget::clickBtnOk, dialog, &QDialog::accept);
    connect(editor, &MakeAvatarWidget::clickBtnCancel, dialog, &QDialog::reject);
    const int result = dialog->exec();
    // If either pointer went null during the loop, the members and the editor may be gone, so the
    // method leaves before reading them.
    if (!self || !dialog)
        return;
    // Taken before the dialog is deleted; the pixmap is a value and outlives the editor.
    const QPixmap picture = editor->getPixmap();
    delete dialog;
    if (result != QDialog::Accepted || picture.isNull())
        return;
    // Makes onComplete upload the picture even when the avatar store has none for this user.
    m_photoChanged = true;
    m_photo = picture;
    // 96, not 116: the button stretches the picture over itself.
    showPhoto(picture, QSize(96, 96));
    updateCompleteButton();
}

void SetAvatarWidget::onComplete()
{
    // simplified() trims the ends and joins inner runs of white space, so "   " counts as empty
    // and gets a tip instead of a request.
    if (m_nicknameEdit->text().simplified().isEmpty()) {
        // The edit's position is relative to m_content, so it is mapped to the window, then to the
        // screen, and raised to sit above the field.
        QPoint point = mapToGlobal(m_content->mapTo(this, m_nicknameEdit->pos()));
        point.ry() -= m_nicknameEdit->height() + 10;
        QCustomToolTip::showText(point, tr("not null"), this, 2000, true, QMargins(5, 5, 5, 5),
                                 QColor("#fff"), QColor("#424554"));
        return;
    }
    showSpinner(tr("seting..."));
    const quint64 uid = CoreEngine::instance()->getUid();
    const bool hasAvatar = AvatarManager::instance().hasAavatar(uid);
    // A photo that reached the avatar store after the window was shown is the user's
    // current photo: upload that one rather than nothing.
    if (!m_photoChanged && m_photo.isNull() && hasAvatar)
        m_photo = AvatarManager::instance().getUserAvatar(uid);
    // Only one request starts here. After a successful upload onHttpUserAvatarSet sends the
    // nickname if needed, so the two never run side by side.
    if ((m_photoChanged || hasAvatar) && !m_photo.isNull())
        uploadAvatar();
    else
        sendUserInfo();
}

void SetAvatarWidget::showSpinner(const QString &text)
{
    QCustomToolTip::hideText();
    m_spinner->setText(text);
    m_spinner->start();
    m_spinner->adjustSize();
    // The size must be settled first, as it depends on the text. With a content centre of (174,
    // 200) and a 100 by 80 spinner, (174, 220) minus (49, 39) puts its corner at (125, 181).
    const QPoint centre = m_content->rect().center() + QPoint(0, 20);
    m_spinner->move(centre - m_spinner->rect().center());
}

void SetAvatarWidget::uploadAvatar()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // If the buffer can't be opened, save() is not tried.
    const bool encoded = buffer.open(QIODevice::WriteOnly) && m_photo.save(&buffer, "PNG");
    buffer.close();
    // An empty upload would replace the user's photo with nothing: send the nickname only.
    if (!encoded || bytes.isEmpty()) {
        qWarning() << "profile photo could not be encoded as PNG; only the nickname is sent";
        sendUserInfo();
        return;
    }
    m_webEngine->requestSetUserAvatar(bytes);
}

void SetAvatarWidget::sendUserInfo()
{
    CoreEngine *core = CoreEngine::instance();
    // The call takes the whole profile, so the fields this window doesn't edit are read from the
    // engine and sent along with the new nickname.
    core->setUserInfo(m_nicknameEdit->text().simplified(), core->getProfileText(),
                      core->getProfileFlag(),
                      VunUtils::toString(core->getProfileDate(), QStringLiteral("yyyy-MM-dd")),
                      core->getProfileSecondFlag(), core->getProfileSecondText());
}

void SetAvatarWidget::onHttpUserAvatarSet(const QString &text, int code, int status,
                                          const QString &)
{
    // An answer that arrives after the window was closed is dropped, and no nickname follows it.
    if (!isVisible())
        return;
    // Both values must report success: code 0 with status 0 is still a failure.
    if (code != 0 || status != 1) {
        m_spinner->stop();
        showErrorTip(VunEngine::WebProxyError::convertSetUserAvatarError(code, status));
        return;
    }
    CoreEngine *core = CoreEngine::instance();
    // The returned text is stored before the upload is announced.
    core->setUploadedAvatar(text);
    core->notifyAvatarUploaded();
    const QString nickname = m_nicknameEdit->text();
    // The raw text is compared: "Ann " differs from a stored "Ann" and is sent as "Ann", while an
    // unchanged name saves the second request.
    if (nickname.isEmpty() || nickname != core->getNickname())
        sendUserInfo();
    else
        finish();
}

void SetAvatarWidget::onUserInfoSet(uint code)
{
    if (!isVisible())
        return;
    if (code == 0) {
        finish();
        return;
    }
    // On failure the window stays open with its input, so the user can correct it and try again.
    m_spinner->stop();
    QString text;
    switch (code) {
    case 8:
        text = tr("protocol field analytical faul");
        break;
    case 9:
        text = tr("database access error");
        break;
    case 0x3010003:
    case 0x3010004:
        text = tr("nickname contains sensitive words");
        break;
    default:
        text = tr("set user infomation error");
        break;
    }
    showErrorTip(text);
}

void SetAvatarWidget::finish()
{
    m_spinner->complete(tr("set success"));
    // Must stay the last step, since the owner deletes the window in answer to this signal.
    emit back();
}

void SetAvatarWidget::showErrorTip(const QString &text)
{
    const QFontMetrics metrics(font());
    // The 10 covers the tip's 5 pixel margins on both sides. A text 150 wide gives 160, so the tip
    // starts (370 - 160) / 2 = 105 pixels from the window's left edge.
    const int width = metrics.horizontalAdvance(text) + 10;
    const int height = metrics.height() + 10;
    const QPoint point = pos() + QPoint((this->width() - width) / 2, (this->height() - height) / 2);
    QCustomToolTip::showText(point, text, this, 2000, false, QMargins(5, 5, 5, 5), QColor("#fff"),
                             QColor("#424554"));
}
