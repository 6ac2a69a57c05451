#pragma once
// The session manager of the main shell. It waits for the login side to report a login on
// the signal hub, prepares the service's engines for the user, builds the main window
// hidden, lets the set-up guide's launch wizard run, shows the window when the guide asks,
// starts the engines on Qt's global thread pool, reruns their requests after a restored
// server link, offers the profile dialog once, and releases the engines at shutdown.
//
// The one object the plug-in puts into the plug-in manager's pool (as IImMgr). Lives on
// the GUI thread; every connection to it is automatic, so signals from other threads
// reach it queued. initEngine() runs on a pool thread after a login, on the GUI thread
// after a guest login. Every job it starts on the pool is held in one synchronizer that
// release() waits for; after release() it starts none.

#include "corekit/iimmgr.h"
#include "pooljobs.h"

#include <QFuture>
#include <QPointer>

class CommandNetworkTest;
class MainWindow;
class QScreen;
class QThread;

class ImMgr : public IImMgr
{
    Q_OBJECT
    Q_INTERFACES(IImMgr)

public:
    explicit ImMgr(QObject *parent = nullptr);
    ~ImMgr() override;

    bool isMainWindowActive() override;
    QWidget *getMainWindow() override;

    // Stops the time tracker, waits for every pool job it started (the engine start and the
    // requests after a restored link), releases the engines.
    void release();

    // What the profile check waits for: the avatar and user-info reports and the window
    // being shown, in any order.
    enum class ProfileCheck { AvatarReported = 1, InfoReported = 2, WindowShown = 4 };
    Q_DECLARE_FLAGS(ProfileChecks, ProfileCheck)

    // The state the tests look at.
    MainWindow *mainWindowObject() const;
    QThread *trackerThread() const { return timeThread; }
    bool isEngineStartRunning() const { return engineFuture.isRunning(); }
    CommandNetworkTest *networkTestObject() const;

signals:
    void fileUpdateRequest();
    void initComplete();

public slots:
    void createMainWindow();
    void showMainWindow();
    void onLoginSucceed();
    void onGuestLoginSucceed();

private slots:
    void onReconnected();
    void onInitEngineFinished();
    void onUserAvatarGet();
    void onUserInfoGet();
    void checkUserInfo();
    void initEngine();
    static void engineRequest();
    void schoolStatusCheck();
    void initExternalMediaManager();
    void onScreenChanged(QScreen *screen);
    void onNetworkTestResult();

private:
    void afterEngineStart();
    void showSetAvatarWidget();
    void startDownloadAwardFile();

    QPointer<MainWindow> mainWindow;
    QThread *timeThread = nullptr;
    QFuture<void> engineFuture;
    PoolJobs poolJobs; // waited for by release()
    bool released = false;
    ProfileChecks stateFlags;
    QPointer<CommandNetworkTest> networkTest;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(ImMgr::ProfileChecks)
