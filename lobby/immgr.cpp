#include "immgr.h"

#include "alertengine.h"
#include "commandhub.h"
#include "corekit.h"
#include "enginecore.h"
#include "lessonengine.h"
#include "logonkit.h"
#include "mainwindow.h"
#include "mediadevices.h"
#include "pages/downloadawardfile.h"
#include "pages/setavatarwidget.h"
#include "peopleengine.h"
#include "setupguide.h"
#include "sharedengine.h"
#include "sharedui.h"
#include "storeengine.h"
#include "talkengine.h"
#include "widgetkit.h"

#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <QtConcurrent>
#include <cmath>

using VunEngine::CoreEngine;

namespace {

// Counts the network test's result signals over the whole process.
int g_networkResults = 0;

QRect screenGeometryAtCursor()
{
    QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

} // namespace

ImMgr::ImMgr(QObject *parent)
    : IImMgr(parent)
{
    CoreEngine *core = CoreEngine::instance();
    connect(core, &CoreEngine::signalUserAvatarGet, this, &ImMgr::onUserAvatarGet);
    connect(core, &CoreEngine::signalUserInfoGet, this, &ImMgr::onUserInfoGet);
    connect(core, &CoreEngine::signalUidChanged, this,
            [](quint64 uid) { VunNetworkAccessManager::setCacheFolderForUid(uid); });
    connect(this, &ImMgr::initComplete, this, &ImMgr::afterEngineStart, Qt::QueuedConnection);
}

ImMgr::~ImMgr()
{
    qInfo() << "destruct";
    VunExternalMediaManager::instance()->stopPlayerAudio();
}

MainWindow *ImMgr::mainWindowObject() const
{
    return mainWindow;
}

CommandNetworkTest *ImMgr::networkTestObject() const
{
    return networkTest;
}

bool ImMgr::isMainWindowActive()
{
    return mainWindow && mainWindow->isActiveWindow();
}

QWidget *ImMgr::getMainWindow()
{
    return mainWindow.data();
}

void ImMgr::createMainWindow()
{
    qInfo() << "create MainWindow";
    if (mainWindow)
        return;
    mainWindow = new MainWindow(nullptr);
    mainWindow->hide();
    CoreEngine *core = CoreEngine::instance();
    VunUtils::uploadDumpFiles(core->getUid(), core->getAccount(), core->getUploadExtra(), 0);
}

void ImMgr::onLoginSucceed()
{
    startDownloadAwardFile();
    if (mainWindow)
        return;
    VunEngine::DataBaseEngine::initForUser(CoreEngine::instance()->getUid());
    EmotionManager::instance().init();
    createMainWindow();
    EnvCheckAgent::instance()->showLaunchWizard();
}

void ImMgr::showMainWindow()
{
    qInfo() << "show MainWindow";
    if (!mainWindow)
        return;
    mainWindow->show();
    mainWindow->activateWindow();
    const QRect screen = screenGeometryAtCursor();
    if (screen.isValid())
        mainWindow->move(screen.center() - mainWindow->rect().center());
    stateFlags |= ProfileCheck::WindowShown;
    checkUserInfo();
    if (QWindow *handle = mainWindow->windowHandle())
        connect(handle, &QWindow::screenChanged, this, &ImMgr::onScreenChanged,
                Qt::UniqueConnection);

    if (mainWindow->checkKickout()) {
        // Bound to the window: it may be gone before the 50 ms are over.
        QPointer<MainWindow> window = mainWindow;
        QTimer::singleShot(50, window, [window] { window->slotKickout(); });
        return;
    }

    // One tracker thread per process, even if the guide asks to show the window again.
    if (!timeThread) {
        auto *tracker = new SystemTimeTracker;
        timeThread = new QThread;
        connect(timeThread, &QThread::started, tracker, &SystemTimeTracker::onStart);
        connect(timeThread, &QThread::finished, tracker, &QObject::deleteLater);
        connect(tracker, &SystemTimeTracker::systemTimeChanged, mainWindow,
                &MainWindow::onSystemTimeChanged);
        tracker->moveToThread(timeThread);
        timeThread->start(QThread::InheritPriority);
    }
    // A second start beside a running one would escape release(), which waits for the
    // start it holds before the engines go.
    if (!engineFuture.isRunning() && !released) {
        engineFuture = QtConcurrent::run(this, &ImMgr::initEngine);
        poolJobs.keep(engineFuture);
    }
}

void ImMgr::onGuestLoginSucceed()
{
    startDownloadAwardFile();
    VunEngine::DataBaseEngine::initForUser(CoreEngine::instance()->getUid());
    EmotionManager::instance().init();
    initEngine();
    emit ImSignalObject::instance()->guestSearchMeetingStart();
}

void ImMgr::initEngine()
{
    qInfo() << "init engine begin";
    EmotionManager::instance().requestPackages();
    VunEngine::CommonEngine::init();
    const quint64 uid = CoreEngine::instance()->getUid();
    VunEngine::ContactsEngine::instance()->init();
    VunEngine::ChatEngine::instance()->init();
    VunEngine::NoticeEngine::instance()->init();
    VunEngine::CourseEngine::initForUser(uid);
    onInitEngineFinished();
    emit initComplete();
    qInfo() << "init engine end";
}

void ImMgr::onInitEngineFinished()
{
    VunCourseAutoLogin *autoLogin = VunCourseAutoLogin::instance();
    if (autoLogin->isClassIdValid())
        emit ImSignalObject::instance()->signalAutoEnterClassroom();
    // The engines' first answers need a moment; the calling thread keeps serving its
    // events meanwhile.
    QEventLoop loop;
    QTimer::singleShot(1000, &loop, &QEventLoop::quit);
    loop.exec();
    engineRequest();
    if (autoLogin->isOpenClassIdValid())
        emit ImSignalObject::instance()->signalAutoSearchPublicClassroom();
    connect(CoreEngine::instance(), &CoreEngine::signalBasicReconnected, this,
            &ImMgr::onReconnected, Qt::UniqueConnection);
}

void ImMgr::engineRequest()
{
    CoreEngine *core = CoreEngine::instance();
    core->requestLoginReady();
    if (core->isCourseOnlyMode()) {
        VunEngine::CourseEngine::instance()->requestData();
        return;
    }
    VunEngine::ContactsEngine::instance()->requestData();
    VunEngine::ChatEngine::instance()->requestData();
    VunEngine::CourseEngine::instance()->requestData();
    VunEngine::NoticeEngine::instance()->requestData();
    core->requestFollowUpData();
}

void ImMgr::afterEngineStart()
{
    if (!networkTest) {
        networkTest = new CommandNetworkTest;
        connect(this, &QObject::destroyed, networkTest, &QObject::deleteLater);
        connect(networkTest, &CommandNetworkTest::networkInfoChanged, this,
                &ImMgr::onNetworkTestResult);
    }
    if (mainWindow)
        mainWindow->enableClassSnDetection();
}

void ImMgr::onReconnected()
{
    // A link restored just before shutdown must not reach engines that release() is
    // letting go: the request is one of the jobs release() waits for, and none starts
    // after it.
    if (released)
        return;
    poolJobs.keep(QtConcurrent::run(&ImMgr::engineRequest));
    startDownloadAwardFile();
}

void ImMgr::onUserAvatarGet()
{
    stateFlags |= ProfileCheck::AvatarReported;
    checkUserInfo();
}

void ImMgr::onUserInfoGet()
{
    stateFlags |= ProfileCheck::InfoReported;
    checkUserInfo();
}

void ImMgr::checkUserInfo()
{
    const ProfileChecks all
        = ProfileCheck::AvatarReported | ProfileCheck::InfoReported | ProfileCheck::WindowShown;
    if (stateFlags != all)
        return;
    stateFlags = {};
    CoreEngine *core = CoreEngine::instance();
    if (!core->getNickname().isEmpty() && AvatarManager::instance().hasAavatar(core->getUid()))
        return;
    disconnect(core, &CoreEngine::signalUserAvatarGet, this, &ImMgr::onUserAvatarGet);
    disconnect(core, &CoreEngine::signalUserInfoGet, this, &ImMgr::onUserInfoGet);
    showSetAvatarWidget();
}

void ImMgr::showSetAvatarWidget()
{
    auto *dialog = new SetAvatarWidget;
    connect(dialog, &SetAvatarWidget::back, dialog, &QObject::deleteLater);
    if (mainWindow)
        connect(mainWindow, &QObject::destroyed, dialog, &QObject::deleteLater);
    dialog->show();
    const QRect screen = screenGeometryAtCursor();
    if (screen.isValid())
        dialog->move(screen.center() - dialog->rect().center());
}

void ImMgr::startDownloadAwardFile()
{
    QPointer<DownloadAwardFile> download = new DownloadAwardFile(this);
    download->start();
}

void ImMgr::schoolStatusCheck() { }

void ImMgr::initExternalMediaManager()
{
    VunExternalMediaManager::instance()->startPlayerAudio();
}

void ImMgr::onScreenChanged(QScreen *screen)
{
    if (!screen)
        return;
    const qreal ratio = screen->devicePixelRatio();
    if (std::abs(VunUtils::deviceRatio() - ratio) < 1e-6)
        return;
    VunUtils::setDeviceRatio(ratio);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps, ratio > 1.0);
    const QList<QWidget *> widgets = QApplication::allWidgets();
    for (QWidget *w : widgets) {
        if (w->isVisible())
            w->update();
    }
}

void ImMgr::onNetworkTestResult()
{
    const int n = g_networkResults++;
    if (n != 20 || !networkTest)
        return;
    const std::tuple<int, int, int> info = networkTest->getNetworkInfo();
    const int delay = std::get<1>(info);
    SystemTestingResult::writeNetworkDelay(delay == -1 ? QStringLiteral("N/A")
                                                       : QStringLiteral("%1ms").arg(delay));
    SystemTestingResult::writeFrameLossRate(
        QStringLiteral("%1%").arg(std::get<0>(networkTest->getNetworkInfo())));
    SystemTestingResult::postSystemInfo();
    // The test is inside its own signal here: it goes once that returns.
    networkTest->deleteLater();
    networkTest = nullptr;
}

void ImMgr::release()
{
    released = true;
    // A window still open when the loop ends (an end request from the desktop session, the
    // hand-over to the updater) goes now, while the engines it talks to and the web engine
    // its pages run on still exist; left to the application's tear-down it crashed there.
    delete mainWindow.data();
    if (timeThread) {
        timeThread->quit();
        timeThread->wait();
        delete timeThread;
        timeThread = nullptr;
    }
    // A job not yet started runs here on the calling thread, a running one is waited for.
    poolJobs.waitForAll();
    qInfo() << "release engine begin";
    AvatarManager::instance().stop();
    VunEngine::NoticeEngine::release();
    VunEngine::ChatEngine::release();
    VunEngine::ContactsEngine::release();
    VunEngine::CourseEngine::release();
    VunEngine::DataBaseEngine::release();
    FileTransferManager::release();
    CoreEngine::release();
    EnvCheckAgent::release();
    qInfo() << "release engine end";
}
