#pragma once
// The dark column at the main window's left edge: the user's avatar, the five module
// buttons that select a page of the page stack, and the notice-centre, device-check and
// settings buttons, with the unread badges laid over them. Dragging the bar moves the
// window (moving). The module-name table lives here.
//
// A child of the main window's central widget; GUI thread.

#include <QMap>
#include <QPoint>
#include <QString>
#include <QWidget>

class ChatNumberLabel;
class NoticeNumberLabel;
class QPushButton;
class SettingsNumberLabel;
class VunPopupButton;

class LeftBar : public QWidget
{
    Q_OBJECT

public:
    explicit LeftBar(QWidget *parent = nullptr);

    // The page index of a module name ("meeting" 0, "cloud" 1, "chat" 2, "contact" 3,
    // "course" 4); 0 for any other name. Case-sensitive.
    int getSubmoduleIndex(const QString &name) const;
    // The settings menu opens relative to this button.
    VunPopupButton *settingButton() const { return m_settingButton; }

signals:
    void avatarButtonClicked();
    void chatButtonClicked();
    void chatButtonDoubleClicked();
    void contactButtonClicked();
    void courseButtonClicked();
    void cloudButtonClicked();
    void meetingButtonClicked();
    void noticeCenterButtonClicked();
    // Declared for the board editor; the bar has no button for it.
    void boardEditorButtonClicked();
    void deviceCheckButtonClicked();
    void settingButtonClicked();
    // The user drags the bar: the window is to move by this offset.
    void moving(int dx, int dy);

public slots:
    // Checks the button of that module (exact name); any other name changes nothing.
    void onActiveSubmodule(const QString &name);
    void updateAvatar();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *createAvatarPart();
    QWidget *createModulePart();
    QWidget *createBottomPart();
    VunPopupButton *moduleButton(const QString &name) const;

    QPushButton *avatarButton = nullptr;
    VunPopupButton *meetingButton = nullptr;
    VunPopupButton *chatButton = nullptr;
    VunPopupButton *contactButton = nullptr;
    VunPopupButton *courseButton = nullptr;
    VunPopupButton *cloudButton = nullptr;
    VunPopupButton *noticeCenterButton = nullptr;
    VunPopupButton *m_settingButton = nullptr;
    QMap<QString, int> submoduleIndex;
    ChatNumberLabel *chatBadge = nullptr;
    NoticeNumberLabel *noticeBadge = nullptr;
    SettingsNumberLabel *settingsBadge = nullptr;
    QPoint pressPos;
    bool pressed = false;
};
