/*
 * Assembles the main shell window from the left bar, page stack, drawer and title buttons, and
 * ties it to the signal hub and the engines. A bar button goes through switchModule(), which
 * announces the module on the hub; the window hears its own signal and turns the page.
 * showWindow() applies maximizedState whenever the window is brought up. closeEvent() decides by
 * two flags: isFirstShow, cleared by checkKickout(), and isForceClose, set just before a close()
 * that an open classroom must not stop. The kick-out and restart boxes run nested event loops that
 * may delete the window, so a QPointer is checked after them.
 */
#include "mainwindow.h"

#include "alertengine.h"
#include "alertpanel.h"
#include "corekit.h"
#include "enginecore.h"
#include "extensionsystem.h"
#include "imstackedwidget.h"
#include "leftbar.h"
#include "lessonengine.h"
#include "logonkit.h"
#include "mediadevices.h"
#include "pages/aboutwidget.h"
#include "pages/checkupdatewidget.h"
#include "pages/settingswidget.h"
#include "peopleengine.h"
#include "processstarter.h"
#include "profilepanel.h"
#include "reconnectwidget.h"
#include "sharedui.h"
#include "systemtray.h"
#include "talkengine.h"
#include "thememessagebox.h"
#include "webgateway.h"
#include "webparts.h"
#include "widgetkit.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCursor>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWindow>
#include <qdrawutil.h>

using ExtensionSystem::PluginManager;
using VunEngine::ChatEngine;
using VunEngine::ClusterID;
using VunEngine::ContactsEngine;
using VunEngine::CoreEngine;
using VunEngine::NoticeEngine;

// The literal 4 in initFramelessHelper() and updateTitleRegion(), and the 64 and 68 in
// onDrawerClusterInfoWidget(), include this shadow width, so they have to change together with it.
const QMargins MainWindow::shadowMargins(4, 4, 4, 4);

namespace {

// The window's ground and its title buttons, read once from the resources.
const QString &windowSheet()
{
    static const QString sheet = [] {
        QFile file(QStringLiteral(":/im/qss/mainwindow.qss"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }();
    return sheet;
}

// A title button's pictures follow its "titleButton" property, which the sheet matches only
// when the button is polished again.
void showTitleButton(QWidget *button, const char *word)
{
    button->setProperty("titleButton", QString::fromLatin1(word));
    button->style()->unpolish(button);
    button->style()->polish(button);
    button->update();
}

QRect availableGeometryAtCursor()
{
    QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 960, 720);
}

// The result may be null, so callers have to check it; inClassroom() counts null as not being in a
// classroom.
IClassRoomMgr *classRoomMgr()
{
    return PluginManager::getObject<IClassRoomMgr>();
}

bool inClassroom()
{
    IClassRoomMgr *mgr = classRoomMgr();
    return mgr && mgr->isInClassroom();
}

// Every widget asks to be polished (its style sheets worked out) from the event loop once it
// is made, and those requests are served before the session manager's request to show the
// main window. The windows made with the main window but opened only on the user's request
// are polished when they are first shown instead, as Qt does for any widget it shows
// unpolished, so that their work does not hold up the main window's first frame.
void polishWhenShown(QWidget *window)
{
    // Drops only requests already posted, so the window's whole child tree must have been built
    // before this is called.
    QCoreApplication::removePostedEvents(window, QEvent::PolishRequest);
    const QList<QWidget *> widgets = window->findChildren<QWidget *>();
    for (QWidget *widget : widgets)
        QCoreApplication::removePostedEvents(widget, QEvent::PolishRequest);
}

} // namespace

// The init steps depend on each other: initSystemTray() ends by connecting closeButton, which
// initTitleButtons() makes, and the title region is measured from the left bar that
// initCentralWidget() makes.
MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
{
    setAttribute(Qt::WA_QuitOnClose);
    // Only this window's close may end the client: while it lives (hidden to the tray
    // too), closing a notice, a web window or a box must not end the event loop.
    quitOnLastWindowClosed = QApplication::quitOnLastWindowClosed();
    QApplication::setQuitOnLastWindowClosed(false);

    initCentralWidget();
    initTitleButtons();
    initSystemTray();
    // Installed on the application, so eventFilter() sees the events of every object in this
    // thread, not just the window's. Qt removes the filter when the window is destroyed.
    qApp->installEventFilter(this);
    if (auto *coursewareMgr = PluginManager::getObject<ICoursewareMgr>())
        coursewareMgr->setMainWindow(this);
    settingsWidget = std::make_unique<SettingsWidget>();
    checkUpdateWidget = std::make_unique<CheckUpdateWidget>();
    aboutWidget = std::make_unique<AboutWidget>();
    noticeCenter = std::make_unique<NoticeCenterWidget>();
    NoticeCenterObject::instance();
    for (QWidget *window : std::initializer_list<QWidget *> {
             settingsWidget.get(), checkUpdateWidget.get(), aboutWidget.get(), noticeCenter.get() })
        polishWhenShown(window);
    initFramelessHelper();

    ImSignalObject *hub = ImSignalObject::instance();
    CoreEngine *core = CoreEngine::instance();
    connect(settingsWidget.get(), &SettingsWidget::forceClose, this, &MainWindow::onForceClose);
    connect(hub, &ImSignalObject::signalMove, this, &MainWindow::slotMove);
    connect(hub, &ImSignalObject::hideImOnScreenshot, this, &MainWindow::slotHide);
    connect(hub, &ImSignalObject::signalMaxMainWindow, this, &MainWindow::onShowMaximized);
    connect(hub, &ImSignalObject::chatWith, this, &MainWindow::onChatWith);
    connect(hub, &ImSignalObject::notAuthSchoolNoticeSignal, this,
            &MainWindow::notAuthSchoolNotice);
    connect(hub, &ImSignalObject::openHomeworkSubWidget, this, &MainWindow::openHomeworkSubWidget);
    connect(hub, &ImSignalObject::signalDrawerClusterInfoWidget, this,
            &MainWindow::onDrawerClusterInfoWidget);
    connect(core, &CoreEngine::signalKickout, this, &MainWindow::slotKickout);
    // A kick-out reported before the connection above would be missed, so the state is asked once
    // here.
    if (core->isKickout())
        slotKickout();
    connect(core, &CoreEngine::signalBasicBreakdown, this, &MainWindow::slotBasicBreakdown);
    connect(core, &CoreEngine::signalBasicReconnected, this, &MainWindow::onBasicReconnected);
    connect(VunSettings::instance(), &VunSettings::openQuorvelShortcutSignal, this,
            &MainWindow::openQuorvelByShotcut);
    connect(VunEngine::CourseEngine::instance(),
            &VunEngine::CourseEngine::signalCreatePublicLessonOk, this,
            &MainWindow::showPublicCourseJoinWidget);
    NoticeCenterObject *notices = NoticeCenterObject::instance();
    connect(notices, &NoticeCenterObject::popChatMessageNoticeSignal, this,
            &MainWindow::popChatMessageNotice);
    connect(notices, &NoticeCenterObject::popContactorAddNoticeSignal, this,
            &MainWindow::popContactorAddNotice);
    connect(notices, &NoticeCenterObject::popGroupNoticeSignal, this, &MainWindow::popGroupNotice);
    connect(notices, &NoticeCenterObject::popClassNoticeSignal, this, &MainWindow::popClassNotice);
    connect(notices, &NoticeCenterObject::popClassStudyReportNoticeSignal, this,
            &MainWindow::popClassStudyReportNotice);
    connect(notices, &NoticeCenterObject::popFreeMeetingNoticeSignal, this,
            &MainWindow::popFreeMeetingNotice);
    ChatEngine *chat = ChatEngine::instance();
    connect(chat, &ChatEngine::deleteSessions, this, &MainWindow::unreadNoticeHandel);
    connect(chat, &ChatEngine::addSessions, this, &MainWindow::unreadNoticeHandel);
    connect(chat, &ChatEngine::updateSessions, this, &MainWindow::unreadNoticeHandel);
    connect(chat, &ChatEngine::clearAllChatMsg, this, &MainWindow::unreadNoticeHandel);
    NoticeEngine *noticeEngine = NoticeEngine::instance();
    connect(noticeEngine, &NoticeEngine::updateUnreadNoticeCount, this,
            &MainWindow::unreadNoticeHandel);
    connect(noticeEngine, &NoticeEngine::signalUnreadGroupNoticeChange, this,
            &MainWindow::unreadNoticeHandel);
    connect(ContactsEngine::instance(), &ContactsEngine::createClusterFinished, this,
            &MainWindow::onCreateClusterFinished, Qt::QueuedConnection);

    VunSettings::instance()->initShortCut();
    webProxyEngine = VunEngine::WebProxyEngine::createInstance(this);

    connect(VunSettings::instance(), &VunSettings::eyeCareModeChangeSignal, &gammaRamp,
            &GammaRampSetter::enableEyeSheildMode);
    // The connection brings later changes; a mode that is already on has to be applied by hand.
    if (VunSettings::instance()->getEyeCareModeFlag())
        gammaRamp.enableEyeSheildMode(true);
}

// The quit rule is restored here too, for a window deleted without an accepted close event.
// Deleting a null pointer does nothing, so the two windows below need no check.
MainWindow::~MainWindow()
{
    QApplication::setQuitOnLastWindowClosed(quitOnLastWindowClosed);
    // A sound still playing goes with the window.
    DeleleAudioPlayer(alertPlayer);
    // The tray icon is a child and goes with the window. The other windows go now, not
    // later: once the event loop has ended a later deletion never comes.
    delete financeCenter.data();
    delete helpCenter.data();
}

void MainWindow::initCentralWidget()
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowIcon(QIcon(":/im/images/common/pelrow.ico"));
    setWindowTitle(VunUtils::getAppTitle());
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName("MainWindow");

    const QRect available = availableGeometryAtCursor();
    // The shadow comes on top of the content size. With 1920 by 1040 pixels free the window is 968
    // by 728; with 800 by 600 free it is 808 by 608. The same size is the lower limit for
    // resizing.
    const QSize size(qMin(960, available.width()) + shadowMargins.left() + shadowMargins.right(),
                     qMin(720, available.height()) + shadowMargins.top() + shadowMargins.bottom());
    resize(size);
    setMinimumSize(size);

    auto *central = new QWidget(this);
    central->setObjectName("centralwidget");
    central->setStyleSheet(windowSheet());
    centralLayout = new QHBoxLayout(central);
    centralLayout->setSpacing(0);
    centralLayout->setContentsMargins(0, 0, 0, 0);
    leftBar = new LeftBar(central);
    stackedWidget = new ImStackedWidget(central);
    centralLayout->addWidget(leftBar);
    centralLayout->addWidget(stackedWidget);

    connect(leftBar, &LeftBar::moving, this, &MainWindow::slotMove);
    connect(leftBar, &LeftBar::avatarButtonClicked, this, &MainWindow::onAvatarButtonClicked);
    connect(leftBar, &LeftBar::chatButtonClicked, this, &MainWindow::onChatButtonClicked);
    connect(leftBar, &LeftBar::chatButtonDoubleClicked, this,
            &MainWindow::onChatButtonDoubleClicked);
    connect(leftBar, &LeftBar::contactButtonClicked, this, &MainWindow::onContactButtonClicked);
    connect(leftBar, &LeftBar::courseButtonClicked, this, &MainWindow::onCourseButtonClicked);
    connect(leftBar, &LeftBar::cloudButtonClicked, this, &MainWindow::onCloudButtonClicked);
    connect(leftBar, &LeftBar::meetingButtonClicked, this, &MainWindow::onMeetingButtonClicked);
    connect(leftBar, &LeftBar::noticeCenterButtonClicked, this,
            &MainWindow::onNoticeCenterButtonClicked);
    connect(leftBar, &LeftBar::boardEditorButtonClicked, this,
            &MainWindow::onBoardEditorButtonClicked);
    connect(leftBar, &LeftBar::deviceCheckButtonClicked, this,
            &MainWindow::onDeviceCheckButtonClicked);
    connect(leftBar, &LeftBar::settingButtonClicked, this, &MainWindow::onSettingButtonClicked);
    connect(ImSignalObject::instance(), &ImSignalObject::activeSubmodule, this,
            &MainWindow::onActiveSubmodule);

    drawer = MeetingClusterInfoDrawerWidget::createDrawerWidget(this);
    centralLayout->addWidget(drawer);
    drawer->hide();
    setCentralWidget(central);
    reconnectWidget = new ReconnectWidget(this);
    reconnectWidget->setVisible(false);
}

void MainWindow::initTitleButtons()
{
    // A child of the window and not of the central widget: it lies over the pages, so it is raised
    // at the end, and resizeEvent() places it.
    toolbarWidget = new QWidget(this);
    toolbarWidget->setObjectName("toolbarWidget");
    toolbarWidget->setAttribute(Qt::WA_TranslucentBackground);
    // Three buttons of 16 and two gaps of 30 make 108; the 22 added at the end make 130.
    toolbarWidget->setFixedSize(130, 16);
    auto *layout = new QHBoxLayout(toolbarWidget);
    layout->setSpacing(30);
    layout->setContentsMargins(0, 0, 0, 0);

    auto makeButton = [this, layout](const char *name, const QString &tip, const char *word) {
        auto *button = new VunPopupButton(toolbarWidget);
        button->setObjectName(name);
        button->setToolTip(tip);
        button->setFixedSize(16, 16);
        button->setCursor(Qt::PointingHandCursor);
        button->setProperty("titleButton", QString::fromLatin1(word));
        button->setStyleSheet(windowSheet());
        layout->addWidget(button);
        return button;
    };
    VunPopupButton *minButton = makeButton("minButton", tr("min"), "minimize");
    maxButton = makeButton("maxButton", tr("max"), "maximize");
    // Its click is connected in hideToTrayChangeSlot(), because the target depends on the tray
    // setting.
    closeButton = makeButton("closeButton", tr("close"), "close");
    // The 22 pixels after the close button keep it off the window's shadow edge.
    layout->addSpacing(22);
    connect(minButton, &QPushButton::clicked, this, &MainWindow::onShowMinimized);
    connect(maxButton, &QPushButton::clicked, this, &MainWindow::onMaxClicked);
    toolbarWidget->raise();
}

void MainWindow::initSystemTray()
{
    tray = new SystemTray(this);
    connect(tray, &QSystemTrayIcon::activated, this, &MainWindow::iconIsActived);
    tray->show();
    setTrayTip();
    connect(VunSettings::instance(), &VunSettings::hideToTrayChangeSignal, this,
            &MainWindow::hideToTrayChangeSlot);
    connect(CoreEngine::instance(), &CoreEngine::signalUserInfoGet, this, &MainWindow::setTrayTip);
    hideToTrayChangeSlot();
}

void MainWindow::initFramelessHelper()
{
    setContentsMargins(shadowMargins);
    framelessHelper = new FramelessHelper(this);
    framelessHelper->activateOn(this);
    // 64 is the title strip's 60 pixels plus 4 of shadow, as updateTitleRegion() works it out for
    // a window that is not maximized.
    framelessHelper->setTopTitle(true, 64);
    framelessHelper->setResizableArea(QMargins(4, 4, 4, 4));
    framelessHelper->setWidgetMaximizable(true);
    framelessHelper->setWidgetMovable(true);
    framelessHelper->setWidgetResizable(true);
    framelessHelper->setRubberBandOnMove(false);
    framelessHelper->setRubberBandOnResize(false);
    // The slot is named by a string, so the compiler would not notice if onShowMaximized() were
    // renamed; the double click would just stop working.
    framelessHelper->setDblClickAction(this, SLOT(onShowMaximized()));
}

// ---- module switching and title region

void MainWindow::switchModule(const QString &name)
{
    const int index = leftBar->getSubmoduleIndex(name);
    // The window is connected to this signal itself, in the same thread, so onActiveSubmodule()
    // has already turned the page when updateTitleRegion() runs.
    emit ImSignalObject::instance()->activeSubmodule(name);
    updateTitleRegion(index);
}

void MainWindow::onChatButtonClicked()
{
    switchModule("chat");
}

void MainWindow::onContactButtonClicked()
{
    switchModule("contact");
}

void MainWindow::onCourseButtonClicked()
{
    switchModule("course");
}

void MainWindow::onMeetingButtonClicked()
{
    switchModule("meeting");
}

void MainWindow::onCloudButtonClicked()
{
    switchModule("cloud");
}

void MainWindow::onActiveSubmodule(const QString &submoduleName)
{
    stackedWidget->setSubmodule(leftBar->getSubmoduleIndex(submoduleName));
}

void MainWindow::updateTitleRegion(int index)
{
    // Stored before the check, so a call made before the helper exists is not lost: showWindow()
    // and resizeEvent() repeat the work with this index.
    moduleIndex = index;
    if (!framelessHelper || !leftBar)
        return;
    // The double-click area is the left bar's full height plus a strip along the top of the page.
    // In a window of 968 by 728 that is not maximized, the inner rectangle starts at (4, 4) and
    // measures 960 by 720; the strip is 60 high and the helper's title height is 64. Maximized
    // there is no shadow, so that height is 60.
    const int m = isMaximized() ? 0 : 4;
    const QRect r = rect().marginsRemoved(QMargins(m, m, m, m));
    QRect column = r;
    column.setWidth(leftBar->width());
    const int h = (index >= 0 && index <= 4) ? 60 : 40;
    QRect strip = r;
    strip.setLeft(column.right() + 1);
    strip.setHeight(h);
    framelessHelper->setRegionDblClick(QRegion(column).united(QRegion(strip)));
    framelessHelper->setTopTitle(true, h + m);
}

// ---- showing and window state

void MainWindow::closeDrawerIfVisible()
{
    if (drawer && drawer->isVisible())
        drawer->indrawn(true);
}

// Follows maximizedState and not the window's present state, so a maximized window comes back
// maximized from the tray or the task bar. The margins are set before showing, so the content is
// laid out with the right border; the title region comes last because it asks isMaximized().
void MainWindow::showWindow()
{
    closeDrawerIfVisible();
    if (maximizedState) {
        setContentsMargins(0, 0, 0, 0);
        showMaximized();
    } else {
        setContentsMargins(shadowMargins);
        showNormal();
    }
    raise();
    activateWindow();
    updateTitleRegion(moduleIndex);
}

void MainWindow::hideWindow()
{
    hide();
}

void MainWindow::onMaxClicked()
{
    // The choice follows the window's real state; maximizedState only records the result for
    // showWindow() to carry out, now and at later shows.
    if (isMaximized()) {
        maximizedState = false;
        maxButton->setToolTip(tr("max"));
        showTitleButton(maxButton, "maximize");
    } else {
        maximizedState = true;
        maxButton->setToolTip(tr("Restore"));
        showTitleButton(maxButton, "restore");
    }
    showWindow();
}

// This toggles: a maximized window is restored. The hub's signalMaxMainWindow and the double click
// on the title region both end here.
void MainWindow::onShowMaximized()
{
    onMaxClicked();
}

void MainWindow::onShowMinimized()
{
    closeDrawerIfVisible();
    showMinimized();
}

void MainWindow::slotMove(int dx, int dy)
{
    move(pos() + QPoint(dx, dy));
}

void MainWindow::slotHide(bool hide)
{
    if (!hide) {
        showWindow();
        return;
    }
    // isVisible() is true for a minimized window too, but false for one hidden to the tray, which
    // is left alone.
    if (isVisible()) {
        closeDrawerIfVisible();
        showMinimized();
    }
}

void MainWindow::openQuorvelByShotcut()
{
    if (isVisible() && isActiveWindow()) {
        closeDrawerIfVisible();
        if (VunSettings::instance()->getHideToTrayFlag())
            hide();
        else
            showMinimized();
        return;
    }
    showWindow();
}

void MainWindow::paintEvent(QPaintEvent *event)
{
    QMainWindow::paintEvent(event);
    if (isMaximized())
        return;
    static const QPixmap shadow(":/im/images/common/shadow.png");
    QPainter painter(this);
    qDrawBorderPixmap(&painter, rect(), shadowMargins, shadow, shadow.rect(), shadowMargins,
                      QTileRules(Qt::StretchTile));
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // An open drawer does not follow the new size but is collapsed to width 0. At a width of 10 or
    // less it counts as closed, so the next request draws it out for the new geometry.
    if (drawer && !drawer->isAnimating() && drawer->isVisible() && drawer->width() > 10)
        drawer->resize(0, drawer->height());
    // In a window 968 wide the toolbar goes to x 838, and the close button's right edge ends up at
    // 946.
    if (toolbarWidget && drawer && !drawer->isAnimating())
        toolbarWidget->move(width() - toolbarWidget->width(), 22);
    updateReconnectWidgetPos();
    updateTitleRegion(moduleIndex);
}

void MainWindow::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    updateReconnectWidgetPos();
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && isVisible() && drawer && drawer->isVisible()
        && drawer->width() > 10) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            event->setAccepted(false);
            return false;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- close rules

void MainWindow::closeEvent(QCloseEvent *event)
{
    qInfo() << "close IM MainWindow"
            << "isFirstShow" << isFirstShow << "isForceClose: " << isForceClose;
    // The order counts. Until checkKickout() has cleared isFirstShow every close is refused, a
    // forced one too. After that a forced close skips the classroom question, and its flag is used
    // up here, so that a later ordinary close asks again.
    if (isFirstShow) {
        event->ignore();
        return;
    }
    if (isForceClose) {
        isForceClose = false;
    } else if (!confirmClassroomClosed()) {
        event->ignore();
        return;
    }
    // The window goes: Qt's own rule decides whether the client ends with it.
    QApplication::setQuitOnLastWindowClosed(quitOnLastWindowClosed);
    event->accept();
}

// Returns true if the close may go on. With a classroom open, showWindow() also brings up a window
// that was minimized or hidden.
bool MainWindow::confirmClassroomClosed()
{
    if (!inClassroom())
        return true;
    ThemeMessageBox<1>::information(this, VunUtils::getMessageBoxTitle(QMessageBox::Information),
                                    tr("Please exit classroom at first."), VunMessageBox::Ok,
                                    VunMessageBox::NoButton);
    showWindow();
    return false;
}

void MainWindow::hideToTrayChangeSlot()
{
    hideToTray = VunSettings::instance()->getHideToTrayFlag();
    if (hideToTray) {
        // The other slot is taken off first, so one click never both hides and closes.
        // Disconnecting what was not connected does no harm, and UniqueConnection keeps repeated
        // calls from connecting a slot twice.
        disconnect(closeButton, &QPushButton::clicked, this, &MainWindow::close);
        connect(closeButton, &QPushButton::clicked, this, &MainWindow::hideWindow,
                Qt::UniqueConnection);
    } else {
        disconnect(closeButton, &QPushButton::clicked, this, &MainWindow::hideWindow);
        connect(closeButton, &QPushButton::clicked, this, &MainWindow::close, Qt::UniqueConnection);
    }
}

void MainWindow::onForceClose()
{
    qInfo() << "force close IM MainWindow";
    leaveClassroom();
    isForceClose = true;
    close();
}

void MainWindow::leaveClassroom()
{
    IClassRoomMgr *mgr = classRoomMgr();
    if (mgr && mgr->isInClassroom())
        mgr->exitClassroom();
}

// Code waiting in a closed box's nested event loop can go on only after this call has returned. So
// if anything was closed, the action waits 50 ms; otherwise it runs at once, inside this call. The
// window is the timer's context, so the action is dropped if the window is gone by then.
void MainWindow::closeModalWidgetsThenRun(const std::function<void()> &action)
{
    bool closedAny = false;
    QWidget *w = QApplication::activeModalWidget();
    while (w) {
        // A window that refuses to close stays the active modal one: stop rather than
        // ask it again for ever.
        if (!w->close())
            break;
        closedAny = true;
        w = QApplication::activeModalWidget();
    }
    if (closedAny)
        QTimer::singleShot(50, this, action);
    else
        action();
}

// ---- life events

void MainWindow::slotKickout()
{
    qInfo() << "user has been kickout";
    kickedOut = true;
    if (isFirstShow)
        return;
    closeModalWidgetsThenRun([this] {
        // The box below runs a nested event loop in which the window may be deleted; no member may
        // be touched after that.
        QPointer<MainWindow> self(this);
        leaveClassroom();
        ThemeMessageBox<1>::information(
            this, VunUtils::getMessageBoxTitle(QMessageBox::Information),
            tr("This account has been logged in other place, you have been kicked out."),
            VunMessageBox::Ok, VunMessageBox::NoButton);
        if (!self)
            return;
        if (hideToTray)
            tray->hide();
        // The account is gone: the window closes even if a classroom still reports itself
        // open.
        isForceClose = true;
        close();
    });
}

// More than a query: it also ends the first-show phase, so from here on closeEvent() lets the
// window close and slotKickout() acts at once. A true result means that a kick-out has already
// been recorded.
bool MainWindow::checkKickout()
{
    isFirstShow = false;
    return kickedOut;
}

void MainWindow::slotBasicBreakdown()
{
    qInfo() << "basic breakdown";
    reconnectWidget->show();
}

void MainWindow::onBasicReconnected()
{
    qInfo() << "basic reconnected";
    reconnectWidget->hide();
}

void MainWindow::updateReconnectWidgetPos()
{
    if (!reconnectWidget)
        return;
    // Screen coordinates. The banner is centred above the window: at window y 100 and a banner
    // height of 40 it goes to y 60. At window y 20 that would be -20, so for a window 728 high it
    // goes below, to 748. Maximized, it lies inside, 4 pixels above the lower edge.
    const QRectF g = geometry();
    const int x = int(g.x()) + (width() - reconnectWidget->width()) / 2;
    int y;
    if (isMaximized()) {
        y = int(g.y()) + height() - 4 - reconnectWidget->height();
    } else {
        y = int(g.y()) - reconnectWidget->height();
        if (y < 0)
            y = int(g.y()) + height();
    }
    reconnectWidget->move(x, y);
}

void MainWindow::onSystemTimeChanged()
{
    closeModalWidgetsThenRun([this] {
        auto *box = new ThemeMessageBox<1>(
            this, VunUtils::getMessageBoxTitle(QMessageBox::Question),
            tr("It is detected that your system time is changed, Quorvel need to re-start."),
            VunMessageBox::Yes | VunMessageBox::No, VunMessageBox::Yes);
        box->button(VunMessageBox::Yes)->setText(tr("Re-start"));
        box->button(VunMessageBox::No)->setText(tr("Ignore"));
        // The box has the window as its parent and is deleted with it, so this is checked before
        // the box is touched again.
        QPointer<MainWindow> self(this);
        const int answer = box->exec();
        if (!self)
            return;
        box->deleteLater();
        if (answer != VunMessageBox::Yes)
            return;
        leaveClassroom();
        if (hideToTray)
            tray->hide();
        isForceClose = true;
        VunCourseAutoLogin *autoLogin = VunCourseAutoLogin::instance();
        // Worked out before close(), so starting the new process needs nothing from the window.
        const QStringList arguments = autoLogin->isUrlValid()
            ? QStringList { autoLogin->getUrlString(), QStringLiteral("Restart") }
            : QStringList();
        close();
        ProcessStarter::startDetached(QCoreApplication::applicationFilePath(), arguments);
    });
}

// ---- clipboard class numbers

void MainWindow::detectionPublicCoureseCommand()
{
    if (!classSnDetection)
        return;
    QClipboard *clipboard = QGuiApplication::clipboard();
    const QMimeData *mime = clipboard->mimeData();
    if (mime && mime->hasFormat("Ombrel_Desktop_Format"))
        return;
    const QString text = clipboard->text();
    if (text.isEmpty())
        return;
    const QString sn = VunUtils::getSnFromText(text);
    if (sn.isEmpty())
        return;
    // Cleared before the signal goes out, so that the next activation of the window does not find
    // the same number again.
    clipboard->clear();
    qInfo() << "clipboard has class sn:" << sn;
    emit ImSignalObject::instance()->menuSearchOpenClass(sn, false);
}

void MainWindow::enableClassSnDetection()
{
    classSnDetection = true;
    VunCourseAutoLogin *autoLogin = VunCourseAutoLogin::instance();
    // A class number kept from a guest login goes first, and the clipboard is then not looked at
    // in this call. It is cleared before the signal, so it is used once.
    const QString sn = autoLogin->getGuestClassSN();
    if (sn.isEmpty()) {
        detectionPublicCoureseCommand();
        return;
    }
    autoLogin->clearGuestClassSN();
    emit ImSignalObject::instance()->menuSearchOpenClass(sn, false);
}

void MainWindow::changeEvent(QEvent *event)
{
    // ActivationChange also comes when the window loses the focus; isActiveWindow() picks out the
    // gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        emit ImSignalObject::instance()->imWindowActivated();
        // Not inside Qt's activation delivery: a class number found opens the meeting
        // number dialog, whose nested event loop may see this window deleted (a kick-out, a
        // restart), and Qt goes on with the activation change of a window that is gone.
        QMetaObject::invokeMethod(
            this, [this] { detectionPublicCoureseCommand(); }, Qt::QueuedConnection);
    }
    QMainWindow::changeEvent(event);
}

// ---- hub requests

void MainWindow::openHomeworkSubWidget(const QString &url, const QSize &size)
{
    // The sub-page window is modal and deletes itself when it closes: no pointer is kept.
    const WebParts *parts = webParts();
    if (!parts)
        return;
    QWidget *subWidget = parts->makeHomeworkSubWidget(url, size);
    const QPoint centre = geometry().center();
    subWidget->move(centre.x() - subWidget->width() / 2, centre.y() - subWidget->height() / 2);
    subWidget->show();
}

void MainWindow::onDrawerClusterInfoWidget(bool isForceClose)
{
    if (!drawer)
        return;
    // This parameter hides the member of the same name: it asks for the drawer to be drawn in and
    // does not touch the close rules.
    if (isForceClose)
        drawer->indrawn(true);
    // Visibility alone does not tell that the drawer is out, since resizeEvent() can leave it
    // visible at width 0.
    if (drawer->isVisible() && drawer->width() > 10)
        return;
    const QRect g = geometry();
    // The top offset is the title strip's 60 plus, unless maximized, 4 of shadow; the height gives
    // up the same and 4 more for the lower shadow. A window 728 high gets a drawer 660 high,
    // ending 4 pixels above its lower edge.
    const QRect target = isMaximized() ? QRect(g.right() - 206, g.top() + 60, 208, g.height() - 60)
                                       : QRect(g.right() - 210, g.top() + 64, 208, g.height() - 68);
    // Left in the layout, the drawer would get its place and size from there. Once it is out, it
    // lies over the content instead of sharing the row, and removing it again on later calls does
    // nothing.
    centralLayout->removeWidget(drawer);
    drawer->setParent(this);
    drawer->drawer(target, 0);
}
