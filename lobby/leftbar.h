#pragma once
// The dark column at the main window's left edge: the user's avatar, the module buttons
// that select a page of the page stack, and the notice-centre, device-check and settings
// buttons. Dragging the bar moves the window (moving). The module-name table lives here.

#include <QMap>
#include <QString>
#include <QWidget>

class QPushButton;
class VunPopupButton;

class LeftBar : public QWidget
{
    Q_OBJECT

public:
    explicit LeftBar(QWidget *parent = nullptr);

    // The page index of a module name; 0 for a name not in the table (case-sensitive).
    int getSubmoduleIndex(const QString &name) const;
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
    void boardEditorButtonClicked();
    void deviceCheckButtonClicked();
    void settingButtonClicked();
    void moving(int dx, int dy);

public slots:
    // Checks the button of that module; any other name changes nothing.
    void onActiveSubmodule(const QString &name);
    void updateAvatar();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    VunPopupButton *addModuleButton(const char *name, const QString &text, const QString &tip);

    QPushButton *m_avatarButton;
    QMap<QString, VunPopupButton *> m_moduleButtons;
    VunPopupButton *m_noticeCenterButton = nullptr;
    VunPopupButton *m_settingButton = nullptr;
    QMap<QString, int> submoduleIndex;
    QPoint pressPos;
    bool pressed = false;
};
