#pragma once
// The client's one main window: a frameless, translucent window with a painted shadow, the
// left module bar beside the page stack, its own title buttons, the tray icon, the
// reconnect banner and the cluster drawer. The session manager builds it hidden after a
// login and shows it when the set-up guide allows.
//
// While the window is in the background it draws the user's attention: it pops up the
// notices that alertpanel announces (unless the window is active or a classroom is open),
// plays the alert sound, and makes the tray icon blink and the task bar entry flash while
// chats or notices are unread.
//
// Lifetime: delete-on-close and quit-on-close. An accepted close destroys the window and
// ends the client's event loop unless another quit-on-close window is visible. While the
// window lives, closing any other window (a notice, a web window, a box) never ends the
// client, also while this window is hidden to the tray.
//
// GUI thread only; onSystemTimeChanged() is reached queued from the time tracker's thread.
//
// Its commands are two pop-up menus (the settings menu above the left bar's settings button
// and the tray menu at the tray icon) and the left bar's buttons. Each menu runs its own
// event loop: the slot that opens it returns when it hides. The browser pages it opens are
// opened on Qt's global thread pool; the window waits for those jobs when it goes.
//
// Defined by concern: mainwindow.cpp (frame, pages, closing), mainwindow_notices.cpp
// (notices, sounds, tray blinking), mainwindow_menus.cpp (menus, their actions, the tray
// icon's activation, the left bar's buttons and the hub's requests).

#include "alertpanel/freemeetingnoticeinfo.h"
#include "corekit/gammarampsetter.h"
#include "lessonengine.h"
#include "pooljobs.h"

#include <QMainWindow>
#include <QMargins>
#include <QPointer>
#include <QSharedPointer>
#include <QSystemTrayIcon>
#include <functional>
#include <memory>

class AboutWidget;
class AudioPlayer;
class CheckUpdateWidget;
class ClusterInfoDrawerWidget;
class FramelessHelper;
class ImStackedWidget;
class LeftBar;
class NoticeCenterWidget;
class QHBoxLayout;
class ReconnectWidget;
class SettingsWidget;
class SystemTray;
class VunPopupButton;
namespace VunEngine {
class WebProxyEngine;
struct ClusterID;
struct LessonInfo;
} // namespace VunEngine

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    static const QMargins shadowMargins;

    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // Switches the clipboard class-number detection on and opens a pending guest class.
    void enableClassSnDetection();
    void detectionPublicCoureseCommand();
    void updateTitleRegion(int index);
    void updateReconnectWidgetPos();
    // False when a classroom is open: the user is asked to leave it first.
    bool confirmClassroomClosed();
    // Whether the account belongs to no institution: none of its institutions is an
    // enterprise it was added to or its own enterprise account.
    bool hasNoInstitution() const;

    // What the tests look at.
    ImStackedWidget *pageStack() const { return stackedWidget; }
    SystemTray *trayIcon() const { return tray; }
    ReconnectWidget *reconnectBanner() const { return reconnectWidget; }
    LeftBar *leftColumn() const { return leftBar; }
    NoticeCenterWidget *noticeCenterWindow() const { return noticeCenter.get(); }
    // The help and finance centre windows (web library, webparts.h) while they exist.
    QWidget *helpCenterWindow() const { return helpCenter; }
    QWidget *financeCenterWindow() const { return financeCenter; }
    FramelessHelper *frameHelper() const { return framelessHelper; }
    bool isHideToTray() const { return hideToTray; }

signals:
    void quorvelNoticeSignal(int);

public slots:
    void slotMove(int dx, int dy);
    void iconIsActived(QSystemTrayIcon::ActivationReason reason);
    void onSystemTimeChanged();
    void slotKickout();
    void slotBasicBreakdown();
    void onBasicReconnected();
    void slotHide(bool hide);
    void openQuorvelByShotcut();

    // Notices. Chat, friend-request and group notices pop up only while the window is not
    // the active window and no classroom is open; a click on a notice opens its place.
    void popChatMessageNotice(qulonglong id, bool isGroup, const QString &Message);
    void showChatWidget(qulonglong id, bool isGroup);
    void popFreeMeetingNotice(const FreeMeetingNoticeInfo &info);
    void popContactorAddNotice();
    void showContactorAddWidget();
    void popGroupNotice(qulonglong id, bool isGroup, const QString &text);
    void showGroupNoticeWidget(qulonglong id, bool isGroup);
    void popClassNotice(int type, const QSharedPointer<VunEngine::SnapshotLesson> &lesson);
    void startEnterClassroom(const QSharedPointer<VunEngine::SnapshotLesson> &lesson);
    void popClassStudyReportNotice(const QSharedPointer<VunEngine::SnapshotLesson> &lesson);
    // Alerts. One alert sound plays at a time: a new one replaces the one playing.
    void startTrayAlert();
    void stopTrayAlert();
    void taskbarAlert();
    void soundAlert();
    void onSoundAlertFinish();
    // Blinks the tray (and flashes the task bar while inactive) as long as anything is
    // unread; stops it when nothing is.
    void unreadNoticeHandel();
    // After a tray click: opens the unread friend requests, else the unread group notices,
    // else the chat page when chats are unread.
    void jumpToUnreadChat();

    // Clears the first-show flag; whether the account has been kicked out.
    bool checkKickout();

private slots:
    void showWindow();
    void hideWindow();
    void setTrayTip();
    void sysTrayMenuShow();
    void hideToTrayChangeSlot();
    void onMaxClicked();
    void systemSettings();
    void quorvelUpdate();
    void aboutQuorvel();
    void openHelpCenter();
    void myInstitution();
    void registInstitution();
    void myMoney();
    // Asks first; on Yes the client ends and starts again at the sign-in window.
    void switchAccount();
    void loadSelfCheck();
    void loadBoardEditor();
    void onActiveSubmodule(const QString &submoduleName);
    void onAvatarButtonClicked();
    void onChatButtonClicked();
    void onChatButtonDoubleClicked();
    void onContactButtonClicked();
    void onCourseButtonClicked();
    void onMeetingButtonClicked();
    void onCloudButtonClicked();
    void onNoticeCenterButtonClicked();
    void onBoardEditorButtonClicked();
    void onDeviceCheckButtonClicked();
    void onSettingButtonClicked();
    void onShowMaximized();
    void onShowMinimized();
    void onChatWith(const VunEngine::ClusterID &id, bool bScroll = false,
                    bool bOpenHomework = false, bool bCreateTempClassroom = false);
    void notAuthSchoolNotice();
    void onForceClose();
    void showPublicCourseJoinWidget(qulonglong schoolId, qulonglong courseId,
                                    const VunEngine::LessonInfo &lessonInfo);
    void openHomeworkSubWidget(const QString &url, const QSize &size);
    void onDrawerClusterInfoWidget(bool isForceClose);
    void onCreateClusterFinished(const VunEngine::ClusterID &id);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void initCentralWidget();
    void initTitleButtons();
    void initSystemTray();
    void initFramelessHelper();
    void switchModule(const QString &name);
    void closeDrawerIfVisible();
    // Closes the open modal windows, innermost first, then runs `action`: 50 ms later when
    // a window was closed (bound to this window's lifetime), at once otherwise.
    void closeModalWidgetsThenRun(const std::function<void()> &action);
    void leaveClassroom();
    // Chat, friend-request and group notices wait while the user is here or in a classroom.
    bool noticesHeldBack() const;

    LeftBar *leftBar = nullptr;
    QWidget *toolbarWidget = nullptr;
    VunPopupButton *maxButton = nullptr;
    VunPopupButton *closeButton = nullptr;
    SystemTray *tray = nullptr;
    bool hideToTray = false;
    bool kickedOut = false;
    bool maximizedState = false;
    bool isForceClose = false;
    bool isFirstShow = true;
    bool classSnDetection = false;
    ReconnectWidget *reconnectWidget = nullptr;
    // The window's own top-level windows: each has this window as its one owner and goes
    // at once with it, also when the event loop has already ended.
    std::unique_ptr<NoticeCenterWidget> noticeCenter;
    AudioPlayer *alertPlayer = nullptr;
    int moduleIndex = 0;
    FramelessHelper *framelessHelper = nullptr;
    VunEngine::WebProxyEngine *webProxyEngine = nullptr;
    std::unique_ptr<SettingsWidget> settingsWidget;
    std::unique_ptr<AboutWidget> aboutWidget;
    std::unique_ptr<CheckUpdateWidget> checkUpdateWidget;
    // Deletes itself when closed; a window still open goes with this one.
    QPointer<QWidget> helpCenter;
    QPointer<QWidget> financeCenter;
    ImStackedWidget *stackedWidget = nullptr;
    ClusterInfoDrawerWidget *drawer = nullptr;
    QHBoxLayout *centralLayout = nullptr;
    GammaRampSetter gammaRamp;
    // The application's quit-on-last-window setting before this window took it over.
    bool quitOnLastWindowClosed = true;
    // The browser openers started on the global pool: their code lives in this plug-in,
    // so the window does not go before they end.
    PoolJobs poolJobs;
};

// Opens `text` (parsed tolerantly) in the system's browser. Touches no widget: run on the
// global thread pool.
void openUrlWorker(const QString &text);
