// The main window's part that draws the user's attention while it is in the background:
// the notices alertpanel announces, the alert sound, the tray icon's blinking and the task
// bar's flashing while anything is unread.

#include "alertengine.h"
#include "alertpanel.h"
#include "commandhub.h"
#include "corekit.h"
#include "enginecore.h"
#include "extensionsystem.h"
#include "firstplacement.h"
#include "lessonengine.h"
#include "mainwindow.h"
#include "mediadevices.h"
#include "peopleengine.h"
#include "sharedui.h"
#include "systemtray.h"
#include "talkengine.h"

#include <QApplication>

using VunEngine::ChatEngine;
using VunEngine::ClusterID;
using VunEngine::ClusterInfo;
using VunEngine::ContactsEngine;
using VunEngine::NoticeEngine;
using VunEngine::SnapshotLesson;

namespace {

// Looked up afresh on each call. The result may be null, so callers test it before use.
IClassRoomMgr *classRoomMgr()
{
    return ExtensionSystem::PluginManager::getObject<IClassRoomMgr>();
}

} // namespace

// With no classroom manager, only the window's own active state holds notices back.
bool MainWindow::noticesHeldBack() const
{
    IClassRoomMgr *mgr = classRoomMgr();
    return isActiveWindow() || (mgr && mgr->isInClassroom());
}

// The checks run from general to specific: window or classroom in front, unknown chat, muted chat,
// then the pop-up setting. A click leads to showChatWidget() with the notice's id and kind.
void MainWindow::popChatMessageNotice(qulonglong id, bool isGroup, const QString &Message)
{
    if (noticesHeldBack())
        return;
    ContactsEngine *contacts = ContactsEngine::instance();
    // A group is looked up by a cluster id whose second part is 0, a person by the bare number.
    const QSharedPointer<ClusterInfo> info = isGroup
        ? contacts->findClusterInfo(ClusterID(id, 0), false)
        : contacts->findClusterInfoById(id);
    if (!info)
        return;
    // A muted chat gives neither sound nor pop-up.
    if (info->userConfig() && info->userConfig()->isMsgFree())
        return;
    // Played before the pop-up setting is read, so a user who switched pop-ups off still hears new
    // messages.
    soundAlert();
    if (!VunSettings::instance()->getMsgPopAlertFlag())
        return;
    auto *notice = new NewChatNotice(id, isGroup, Message, nullptr);
    notice->setAutoClose(true);
    notice->setupContentWidget();
    notice->showAnimation();
    connect(notice, &NewChatNotice::contentClickSignal, this, &MainWindow::showChatWidget);
}

void MainWindow::showChatWidget(qulonglong id, bool isGroup)
{
    ContactsEngine *contacts = ContactsEngine::instance();
    ClusterID chatId(id, 0);
    if (!isGroup) {
        const QSharedPointer<ClusterInfo> person = contacts->findClusterInfoById(id);
        if (!person)
            return;
        // A person's chat goes by the id stored in the cluster info, not by the (id, 0) pair built
        // above, which only suits groups.
        chatId = person->id();
    }
    showWindow();
    // The window is already up at this point. Only a chat that is both unknown and still waiting
    // for its data stops here; an unknown chat that is not waiting is still requested below.
    if (!contacts->findClusterInfo(chatId, false) && contacts->isWaitingSync(chatId)) {
        qWarning() << "waiting sync data:" << chatId.toString();
        return;
    }
    emit ImSignalObject::instance()->chatWith(chatId, true, false, false);
}

// Does not ask noticesHeldBack(), so it sounds and shows even while this window is active or a
// classroom is open.
void MainWindow::popFreeMeetingNotice(const FreeMeetingNoticeInfo &info)
{
    soundAlert();
    auto *notice = new TrialClassroomNoticeWidget(info, nullptr);
    notice->setAutoClose(false);
    notice->showAnimation();
}

void MainWindow::popContactorAddNotice()
{
    if (noticesHeldBack())
        return;
    soundAlert();
    auto *notice = new FriendRequestNotice(nullptr);
    notice->setAutoClose(true);
    notice->setupContentWidget();
    notice->showAnimation();
    connect(notice, &FriendRequestNotice::contentClickSignal, this,
            &MainWindow::showContactorAddWidget);
}

void MainWindow::showContactorAddWidget()
{
    showWindow();
    NoticeEngine::instance()->noticeCenterShown();
    // The page is chosen and the window placed before show(), so it appears with the requests
    // already in front.
    noticeCenter->showFriendRequestIndex();
    placeOnFirstShow(noticeCenter.get(), this);
    noticeCenter->show();
    noticeCenter->raise();
}

// Unlike a chat message, a group notice consults neither the chat's mute flag nor the pop-up
// setting.
void MainWindow::popGroupNotice(qulonglong id, bool isGroup, const QString &text)
{
    if (noticesHeldBack())
        return;
    soundAlert();
    auto *notice = new NewChatNotice(id, isGroup, text, nullptr);
    notice->setAutoClose(true);
    notice->setupContentWidget();
    notice->showAnimation();
    connect(notice, &NewChatNotice::contentClickSignal, this, &MainWindow::showGroupNoticeWidget);
}

// Both arguments are ignored, since the page lists group notices as a whole; that is why
// jumpToUnreadChat() can pass 0 and false.
void MainWindow::showGroupNoticeWidget(qulonglong, bool)
{
    showWindow();
    noticeCenter->showGroupNoticeIndex();
    placeOnFirstShow(noticeCenter.get(), this);
    noticeCenter->show();
    noticeCenter->raise();
}

void MainWindow::popClassNotice(int type, const QSharedPointer<SnapshotLesson> &lesson)
{
    IClassRoomMgr *mgr = classRoomMgr();
    if (!mgr) {
        qWarning() << "pClassRoomMgr is null, maybe classroom plugin is not loaded";
        return;
    }
    if (!lesson)
        return;
    const quint64 classroomId = lesson->classroomId;
    if (mgr->isInClassroom()) {
        Model *model = Model::getInstance();
        if (model && model->getClassroomId() == classroomId) {
            // The user sits in this lesson's classroom: only a change of a scheduled class
            // is worth telling.
            const CommandZevozOvfo *command = model->getCommandZevozOvfo();
            // Inside the same classroom, a notice passes only when the command's type is 101 and
            // `type` is not 0. For example, 101 with type 2 goes on, while 101 with type 0, or
            // another command with type 2, is dropped. A notice for a different classroom never
            // gets to this test.
            if (!command || command->getType() != 101 || type == 0)
                return;
        }
    }
    // This setting silences the sound and the pop-up, and also keeps a notice already on screen
    // from being updated.
    if (!VunSettings::instance()->getClassAlert())
        return;
    soundAlert();
    ClassNoticeManager *manager = ClassNoticeManager::instance();
    // One notice per classroom: a repeat sounds again but hands the new type and lesson to the
    // manager instead of opening a second widget.
    if (manager->isExistTheNotice(classroomId)) {
        manager->classTypeAndDataChange(type, lesson);
        return;
    }
    manager->addClassNotice(classroomId);
    auto *notice = new ClassNoticeWidget(type, lesson, nullptr);
    connect(notice, &ClassNoticeWidget::startClass, this, &MainWindow::startEnterClassroom);
    notice->setAutoClose(false);
    notice->setupContentWidget();
    notice->showAnimation();
}

void MainWindow::startEnterClassroom(const QSharedPointer<SnapshotLesson> &lesson)
{
    if (!lesson)
        return;
    showWindow();
    emit ImSignalObject::instance()->signalStartupClassroom(lesson->lessonId, lesson->classroomId,
                                                            lesson->courseId, 2, false);
}

// Shown without a sound and without asking any setting or noticesHeldBack().
void MainWindow::popClassStudyReportNotice(const QSharedPointer<SnapshotLesson> &lesson)
{
    auto *notice = new ClassStudyReportNotice(lesson, nullptr);
    notice->setAutoClose(false);
    notice->setupContentWidget();
    notice->showAnimation();
}

// ---- alerts

void MainWindow::startTrayAlert()
{
    tray->startAlert();
}

void MainWindow::stopTrayAlert()
{
    tray->stopAlert();
}

void MainWindow::taskbarAlert()
{
    // Duration 0 keeps the entry flashing until the window becomes active; Qt ignores the call if
    // it already is.
    QApplication::alert(this, 0);
}

// With the sound setting off it returns at once and leaves a sound already playing alone.
void MainWindow::soundAlert()
{
    if (!VunSettings::instance()->getSoundAlertFlag())
        return;
    const QString file = VunUtils::getLocalHtmlPath() + QStringLiteral("/sounds/alert.opus");
    if (alertPlayer) {
        DeleleAudioPlayer(alertPlayer);
        // Cleared before the new player is made, so the member never points to the deleted one.
        alertPlayer = nullptr;
    }
    alertPlayer = CreateAudioPlayer(3, file, 1.0f, nullptr, 0);
    if (!alertPlayer)
        return;
    // The finish comes queued from the player's audio thread, so a replaced player's finish
    // may arrive while the next sound plays: only the current player's own finish ends it.
    const QPointer<AudioPlayer> player(alertPlayer);
    // The guarded pointer turns null when its player is destroyed, so a late finish cannot match a
    // new player that happens to get the same address.
    connect(alertPlayer, &AudioPlayer::playFileFinished, this, [this, player] {
        if (player && player == alertPlayer)
            onSoundAlertFinish();
    });
}

// Does nothing when no player exists, so a second call is harmless.
void MainWindow::onSoundAlertFinish()
{
    if (alertPlayer) {
        DeleleAudioPlayer(alertPlayer);
        alertPlayer = nullptr;
    }
}

// Works out the state anew on each call, so it has to run after unread items arrive and after they
// are read. One unread group notice is enough to blink, even with both counts at 0.
void MainWindow::unreadNoticeHandel()
{
    NoticeEngine *notices = NoticeEngine::instance();
    if (ChatEngine::instance()->getUnreadMessageCount() > 0 || notices->getUnreadNoticeCount() > 0
        || notices->hasUnreadGroupNotice()) {
        startTrayAlert();
        if (!isActiveWindow())
            taskbarAlert();
    } else {
        stopTrayAlert();
    }
}

// Opens one place per call. With 2 friend requests and 5 unread chats, the requests open and the
// chats wait for a later click. The chat branch only switches the page; iconIsActived() has shown
// the window beforehand.
void MainWindow::jumpToUnreadChat()
{
    NoticeEngine *notices = NoticeEngine::instance();
    if (notices->getUnreadNoticeCount() >= 1)
        showContactorAddWidget();
    else if (notices->hasUnreadGroupNotice())
        showGroupNoticeWidget(0, false);
    else if (ChatEngine::instance()->getUnreadMessageCount() > 0)
        switchModule(QStringLiteral("chat"));
}
