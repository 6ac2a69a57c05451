#include "alertengine.h"
#include "alertpanel.h"
#include "corekit.h"
#include "enginecore.h"
#include "extensionsystem.h"
#include "firstplacement.h"
#include "leftbar.h"
#include "leftsettingmenu.h"
#include "lessonengine.h"
#include "mainwindow.h"
#include "pages/aboutwidget.h"
#include "pages/checkupdatewidget.h"
#include "pages/componydefsettingdialog.h"
#include "pages/openregisterinstitutionpage.h"
#include "pages/settingswidget.h"
#include "peopleengine.h"
#include "peopleengine/orgchartmanager.h"
#include "platform.h"
#include "processstarter.h"
#include "profilepanel.h"
#include "setupguide.h"
#include "sharedui.h"
#include "systemtray.h"
#include "thememessagebox.h"
#include "urlopener.h"
#include "webparts.h"
#include "widgetkit.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>
#include <QUrl>
#include <QtConcurrent>

using ExtensionSystem::PluginManager;
using VunEngine::CoreEngine;
using VunEngine::OrgChartManager;

namespace {

IClassRoomMgr *classRoomMgr()
{
    return PluginManager::getObject<IClassRoomMgr>();
}

QIcon menuIcon(const char *name)
{
    const QString file = QStringLiteral(":/im/images/leftside/%1_hover.svg").arg(name);
    QIcon icon;
    icon.addFile(file, QSize(), QIcon::Normal, QIcon::Off);
    icon.addFile(file, QSize(), QIcon::Active, QIcon::Off);
    return icon;
}

bool settingsUnread()
{
    return !NewFeatureTips::instance()->isHaveReadFinish(QStringLiteral("settings"));
}

// The size of the pop-up window that LeftSettingMenu::exec puts the menu in: the menu
// inside its layout's default margins, those of a top-level window.
QSize menuPopupSize(const LeftSettingMenu *menu)
{
    QStyleOption option;
    option.state |= QStyle::State_Window;
    const QStyle *style = menu->style();
    const int width = style->pixelMetric(QStyle::PM_LayoutLeftMargin, &option)
        + style->pixelMetric(QStyle::PM_LayoutRightMargin, &option);
    const int height = style->pixelMetric(QStyle::PM_LayoutTopMargin, &option)
        + style->pixelMetric(QStyle::PM_LayoutBottomMargin, &option);
    return menu->size() + QSize(width, height);
}

// Where the tray menu opens, by the task bar's edge, from the icon's top left corner.
QPoint trayMenuPoint(Platform::TaskbarEdge edge, const QPoint &t, const QSize &menu)
{
    switch (edge) {
    case Platform::TaskbarEdge::Left:
        return QPoint(t.x(), t.y() - menu.height());
    case Platform::TaskbarEdge::Top:
        return QPoint(t.x(), t.y() + 10);
    case Platform::TaskbarEdge::Right:
        return QPoint(t.x() - menu.width(), t.y() - menu.height());
    case Platform::TaskbarEdge::Bottom:
        return QPoint(t.x(), t.y() - menu.height() + 5);
    case Platform::TaskbarEdge::Unknown:
        break;
    }
    // No edge to go by: the menu opens at the icon (or the pointer), as a context menu
    // does, rather than in the screen's corner; the caller keeps it on the screen.
    return t;
}

// `point` moved so that a window of `size` there lies inside `area` (its upper left corner
// wins when it does not fit).
QPoint keptInside(const QPoint &point, const QSize &size, const QRect &area)
{
    const int x = qMax(area.left(), qMin(point.x(), area.right() + 1 - size.width()));
    const int y = qMax(area.top(), qMin(point.y(), area.bottom() + 1 - size.height()));
    return QPoint(x, y);
}

} // namespace

void openUrlWorker(const QString &text)
{
    UrlOpener::open(QUrl(text, QUrl::TolerantMode));
}

// ---- the two menus

void MainWindow::onSettingButtonClicked()
{
    auto *menu = new LeftSettingMenu(0);
    menu->addAction(tr("System Settings"), menuIcon("settings"), this, &MainWindow::systemSettings,
                    settingsUnread());
    menu->addAction(tr("Check Update"), menuIcon("update"), this, &MainWindow::quorvelUpdate,
                    CoreEngine::instance()->getHaveNewVersionFlag());
    menu->addAction(tr("Help Center"), menuIcon("help"), this, &MainWindow::openHelpCenter, false);
    menu->addAction(tr("About Software"), menuIcon("about"), this, &MainWindow::aboutQuorvel,
                    false);
    menu->addSeparator();
    if (hasNoInstitution())
        menu->addAction(tr("Change to institution"), menuIcon("identification"), this,
                        &MainWindow::registInstitution, false);
    else
        menu->addAction(tr("My Institution"), menuIcon("identification"), this,
                        &MainWindow::myInstitution, false);
    menu->addAction(tr("Finance Center"), menuIcon("money"), this, &MainWindow::myMoney, false);
    menu->addAction(tr("Switch Account"), menuIcon("switch"), this, &MainWindow::switchAccount,
                    false);
    menu->addAction(tr("Exit"), menuIcon("exit"), this, &MainWindow::close, false);
    menu->exec(leftBar->settingButton()->mapToGlobal(QPoint(-20, -menu->height() - 10)));
}

void MainWindow::sysTrayMenuShow()
{
    auto *menu = new LeftSettingMenu(1);
    menu->addAction(tr("System Settings"), menuIcon("settings"), this, &MainWindow::systemSettings,
                    settingsUnread());
    menu->addAction(tr("About Software"), menuIcon("about"), this, &MainWindow::aboutQuorvel,
                    false);
    menu->addAction(tr("Exit"), menuIcon("exit"), this, &MainWindow::close, false);

    // Some tray hosts do not tell where the icon is: the click happened at the cursor.
    const QRect icon = tray->iconGeometry();
    const bool iconKnown = !icon.isEmpty();
    const QPoint anchor = iconKnown ? icon.topLeft() : QCursor::pos();
    QPoint point = trayMenuPoint(Platform::taskbarEdge(), anchor, menu->size());
    QScreen *screen = QGuiApplication::screenAt(anchor);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // A menu partly off the screen cannot be used (an icon at the screen's far end). At the
    // icon the menu may reach over the task bar, as the edge's rule places it; at the cursor
    // it stays in the screen's free area.
    if (screen)
        point = keptInside(point, menuPopupSize(menu),
                           iconKnown ? screen->geometry() : screen->availableGeometry());
    menu->exec(point);
}

// ---- the tray icon and the menu actions

void MainWindow::iconIsActived(QSystemTrayIcon::ActivationReason reason)
{
    if (reason == QSystemTrayIcon::Context) {
        sysTrayMenuShow();
    } else if (reason == QSystemTrayIcon::DoubleClick || reason == QSystemTrayIcon::Trigger) {
        showWindow();
        jumpToUnreadChat();
    }
}

void MainWindow::setTrayTip()
{
    CoreEngine *core = CoreEngine::instance();
    const QString nickname = core->getNickname();
    tray->setPlainToolTip(VunUtils::getAppTitle() + ": "
                          + (nickname.isEmpty() ? core->getAccount() : nickname));
}

void MainWindow::systemSettings()
{
    placeOnFirstShow(settingsWidget.get(), this);
    settingsWidget->show();
    settingsWidget->raise();
}

void MainWindow::quorvelUpdate()
{
    CoreEngine::instance()->setHaveNewVersionFlag(false);
    placeOnFirstShow(checkUpdateWidget.get(), this);
    checkUpdateWidget->show();
    checkUpdateWidget->raise();
}

void MainWindow::aboutQuorvel()
{
    placeOnFirstShow(aboutWidget.get(), this);
    aboutWidget->show();
    aboutWidget->activateWindow();
}

void MainWindow::openHelpCenter()
{
    if (!helpCenter) {
        const WebParts *parts = webParts();
        if (!parts)
            return;
        helpCenter = parts->makeHelpCenter();
        helpCenter->move(window()->geometry().center() - helpCenter->rect().center());
    }
    helpCenter->show();
    helpCenter->activateWindow();
}

// ---- the left bar's buttons and the hub's requests

void MainWindow::onChatButtonDoubleClicked()
{
    emit ImSignalObject::instance()->chatModuleDoubleClicked();
}

void MainWindow::onNoticeCenterButtonClicked()
{
    VunEngine::NoticeEngine::instance()->noticeCenterShown();
    placeOnFirstShow(noticeCenter.get(), this);
    noticeCenter->show();
    noticeCenter->raise();
}

void MainWindow::onBoardEditorButtonClicked()
{
    loadBoardEditor();
}

void MainWindow::loadBoardEditor()
{
    if (IClassRoomMgr *mgr = classRoomMgr())
        mgr->startupClassroom(
            StartupClassroomParams(0, 0, tr("Blackboard Editor"), 0, 0, QString(), false, true));
}

void MainWindow::onDeviceCheckButtonClicked()
{
    loadSelfCheck();
}

void MainWindow::loadSelfCheck()
{
    EnvCheckAgent::instance()->showEnvCheck(this);
}

void MainWindow::onAvatarButtonClicked()
{
    PersonInfoWidget::showFloatWidget(CoreEngine::instance()->getUid(), QCursor::pos(), 0);
}

void MainWindow::onChatWith(const VunEngine::ClusterID &, bool bScroll, bool, bool)
{
    IClassRoomMgr *mgr = classRoomMgr();
    if (bScroll && mgr && !mgr->isClassroomActive() && !isActiveWindow())
        showWindow();
}

void MainWindow::notAuthSchoolNotice()
{
    // The notice deletes itself when it closes.
    auto *notice = new NotAuthSchoolNotice;
    notice->show();
    notice->raise();
}

void MainWindow::onCreateClusterFinished(const VunEngine::ClusterID &id)
{
    emit ImSignalObject::instance()->chatWith(id, true, false, false);
}

void MainWindow::showPublicCourseJoinWidget(qulonglong schoolId, qulonglong courseId,
                                            const VunEngine::LessonInfo &lessonInfo)
{
    QTimer::singleShot(500, this, [this, schoolId, courseId, lessonInfo] {
        if (!lessonInfo.canInvite())
            return;
        MeetingJoinDialog dialog(schoolId, courseId, lessonInfo, false, this);
        dialog.exec();
    });
}

// ---- institutions, finance and account

bool MainWindow::hasNoInstitution() const
{
    for (const auto &info : OrgChartManager::instance()->getSchoolInfos(true)) {
        if (!info)
            continue;
        if (info->kind == 1 || info->type == 3)
            return false;
    }
    return true;
}

void MainWindow::myInstitution()
{
    // On the heap under a guard: should the window go while the dialog runs, it takes the
    // dialog with it.
    QPointer<ComponyDefSettingDialog> dialog = new ComponyDefSettingDialog(this);
    dialog->exec();
    delete dialog.data();
}

void MainWindow::registInstitution()
{
    poolJobs.keep(QtConcurrent::run(openRegisterInstitutionPage));
}

void MainWindow::myMoney()
{
    // An institution's owner manages its finances on the web site.
    if (OrgChartManager::instance()->findOwnerSchoolInfo(CoreEngine::instance()->getUid())) {
        poolJobs.keep(QtConcurrent::run(openUrlWorker, VunUtils::genQuorvelUrl(2)));
        return;
    }
    const WebParts *parts = webParts();
    if (!parts)
        return;
    delete financeCenter.data();
    financeCenter = parts->makeFinanceCenter();
    placeOnFirstShow(financeCenter, this);
    financeCenter->show();
    financeCenter->raise();
}

void MainWindow::switchAccount()
{
    const VunMessageBox::StandardButton answer = ThemeMessageBox<1>::question(
        this, VunUtils::getMessageBoxTitle(QMessageBox::Question),
        tr("Are you sure you want to exit the current account, change other account login?"),
        VunMessageBox::Yes | VunMessageBox::No, VunMessageBox::Yes);
    if (answer != VunMessageBox::Yes)
        return;
    const quint64 uid = CoreEngine::instance()->getUid();
    onForceClose();
    // The client started next reads the settings file at once: auto login must be off in
    // the file before it starts, or the same account signs in again.
    SettingLocalAccount::settingAutoLogin(uid, false);
    VunSettings::instance()->saveSettings();
    ProcessStarter::startDetached(QCoreApplication::applicationFilePath(), {});
}
