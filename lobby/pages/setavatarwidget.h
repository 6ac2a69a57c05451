#pragma once
// The profile completion dialog ("Improve personal information"): offered after sign-in to
// a user without a nickname or a profile photo. The user may choose a new photo (uploaded
// as PNG through the window's own web gateway engine) and set a nickname (through the core
// engine). back() says the user is done with it, completed or skipped; the owner deletes
// the window then. Closing it only hides it. GUI thread.

#include <QPixmap>
#include <QWidget>

class AvatarButton;
class Movable;
class QCustomLineEdit;
class QLabel;
class QPushButton;
class WaitingSpinnerWidget;

namespace VunEngine {
class WebProxyEngine;
}

class SetAvatarWidget : public QWidget
{
    Q_OBJECT

public:
    explicit SetAvatarWidget(QWidget *parent = nullptr);

signals:
    void back();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private slots:
    void onComplete();
    void onClickAvatar();
    void onInputChange(const QString &text);
    void onHttpUserAvatarSet(const QString &text, int code, int status, const QString &extra);
    void onUserInfoSet(uint code);
    void onBasicBreakdown();
    void onBasicReconnected();

private:
    void buildLayout();
    void updateCompleteButton();
    void showSpinner(const QString &text);
    void uploadAvatar();
    void sendUserInfo();
    void finish();
    void showErrorTip(const QString &text);
    void showPhoto(const QPixmap &picture, const QSize &size);

    QCustomLineEdit *m_nicknameEdit = nullptr;
    QLabel *m_underline = nullptr;
    QLabel *m_networkError = nullptr;
    AvatarButton *m_avatarButton = nullptr;
    QPushButton *m_completeButton = nullptr;
    QWidget *m_content = nullptr;
    WaitingSpinnerWidget *m_spinner = nullptr;
    QPixmap m_photo;
    bool m_photoChanged = false;
    bool m_connected = true;
    Movable *m_movable = nullptr;
    VunEngine::WebProxyEngine *m_webEngine = nullptr;
};
