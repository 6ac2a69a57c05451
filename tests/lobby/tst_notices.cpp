/*
 * Drives the main window's pop-up notices, alert sound and tray icon from the outside and checks
 * what the user would see and hear. A test sets the classroom state, settings or unread counts,
 * builds a window, then emits a NoticeCenterObject signal or calls the window directly. Results
 * are read from the open PopupNotice widgets, from signal spies and from the Journal, which
 * records calls such as the creation of an audio player. Settings, contacts, unread counts and the
 * Journal are shared by the whole process, so init() puts them back to a known state and cleanup()
 * removes the window and its notices.
 */
#include "alertengine.h"
#include "alertpanel.h"
#include "commandhub.h"
#include "corekit.h"
#include "enginecore.h"
#include "extensionsystem.h"
#include "fakeclassroommgr.h"
#include "imstackedwidget.h"
#include "journal.h"
#include "mainwindow.h"
#include "mediadevices.h"
#include "peopleengine.h"
#include "sharedui.h"
#include "systemtray.h"
#include "talkengine.h"
#include "testenv.h"

#include <QTextDocument>
#include <QtTest>

using VunEngine::ChatEngine;
using VunEngine::ClusterID;
using VunEngine::ClusterInfo;
using VunEngine::ClusterUserConfig;
using VunEngine::ContactsEngine;
using VunEngine::CoreEngineControl;
using VunEngine::NoticeEngine;
using VunEngine::SnapshotLesson;

namespace {

// The chats the tests know: a person and a group, each also in a muted variant.
const quint64 kPerson = 501;
const quint64 kMutedPerson = 502;
// Group numbers differ from the person numbers, so a number looked up as the wrong kind of chat
// finds no record.
const quint64 kGroup = 601;
const quint64 kMutedGroup = 602;
const quint64 kClassroom = 7001;

// Registers a chat with the contacts. An unmuted chat gets a null config rather than one with the
// flag off, so the tests also cover contacts that have no user config.
void addChat(const ClusterID &id, const QString &name, bool muted)
{
    QSharedPointer<ClusterUserConfig> config;
    if (muted) {
        config.reset(new ClusterUserConfig);
        config->setMsgFree(true);
    }
    ContactsEngine::instance()->addClusterInfo(
        QSharedPointer<ClusterInfo>::create(id, name, config));
}

// Builds a lesson with fixed numbers. enterClassroomFromNotice() expects 11, 22 and the classroom
// number back in the startup signal, so a change here must be made there too.
QSharedPointer<SnapshotLesson> lesson(quint64 classroomId = kClassroom)
{
    auto l = QSharedPointer<SnapshotLesson>::create();
    l->lessonId = 11;
    l->courseId = 22;
    l->classroomId = classroomId;
    l->title = "Fractions";
    return l;
}

// Picks the open notices of one class, in the order PopupNotice lists them. The cast also accepts
// subclasses of T, and notices of other classes are skipped without an error.
template<typename T> QList<T *> openNotices()
{
    QList<T *> list;
    for (PopupNotice *notice : PopupNotice::openNotices()) {
        if (auto *n = qobject_cast<T *>(notice))
            list << n;
    }
    return list;
}

// Closes the open notices and finishes their removal at once, so the next step starts without
// them.
void closeNotices()
{
    for (PopupNotice *notice : PopupNotice::openNotices())
        notice->close();
    // deleteLater() normally waits for the event loop. Sending the deferred deletes here, for any
    // receiver, destroys such objects before the function returns.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Counts the players created since the Journal was last cleared. It tells how many sounds were
// started, not how many are still playing.
int soundsPlayed()
{
    return Journal::calls("CreateAudioPlayer").size();
}

// Gives the arguments of the earliest player creation in the Journal, or an empty list if no sound
// was started.
QVariantList firstSound()
{
    for (const Journal::Entry &entry : Journal::entries()) {
        if (entry.call == "CreateAudioPlayer")
            return entry.args;
    }
    return {};
}

} // namespace

class TestNotices : public QObject
{
    Q_OBJECT

    ExtensionSystem::PluginManager manager;
    // Stands in for the classroom plug-in. It is a member, not owned by the plug-in manager, and
    // setClassroom() registers or removes it as a test needs.
    FakeClassRoomMgr classroom;
    // Members are destroyed in reverse order, so a window still open at the end goes before the
    // classroom object and the plug-in manager.
    QScopedPointer<MainWindow> window;

    // An active window for `active`, else a window in the background (hidden to the tray).
    MainWindow *mainWindow(bool active)
    {
        // The fixture keeps ownership. The returned pointer is valid until the next call of this
        // method or until cleanup().
        window.reset(new MainWindow);
        window->checkKickout();
        if (active) {
            window->show();
            window->activateWindow();
            // Activation is up to the window system and takes time, so it has to be waited for. A
            // failure gives just a warning here; the test goes on and its own checks decide.
            if (!QTest::qWaitForWindowActive(window.data()))
                qWarning("the window did not become active");
        }
        return window.data();
    }

    // Sets one of three situations: "none" leaves the manager unregistered, "open" registers it
    // with the user in a classroom, and "closed" registers it with the user outside.
    void setClassroom(const QString &state)
    {
        // The object may still be registered from an earlier call, since init() registers it
        // before each test. Removing it first keeps it from being added twice.
        if (ExtensionSystem::PluginManager::allObjects().contains(&classroom))
            ExtensionSystem::PluginManager::removeObject(&classroom);
        if (state != "none")
            ExtensionSystem::PluginManager::addObject(&classroom);
        classroom.inClassroom = state == "open";
    }

private slots:
    // Runs once, before the first test. Test mode moves the standard paths away from the user's
    // own files.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        CoreEngineControl::signIn(CoreEngineControl::demoUser("teacher"));
        // Tests that need a sound to end call finishPlaying() themselves.
        AudioPlayer::setPlaybackDuration(-1);
    }

    // Qt Test calls this before each test function and again for each data row, so a row cannot
    // inherit settings, chats or unread counts from the one before.
    void init()
    {
        setClassroom("closed");
        // A classNotice() row may have opened a classroom model, which the next row must not find.
        Model::close();
        VunSettings *settings = VunSettings::instance();
        settings->setSoundAlertFlag(true);
        settings->setMsgPopAlertFlag(true);
        settings->setClassAlert(true);
        ContactsEngine *contacts = ContactsEngine::instance();
        contacts->clearClusterInfos();
        // The second part of the ClusterID is 1 for a person and 0 for a group. chatNoticeClick()
        // builds its ids by the same rule.
        addChat(ClusterID(kPerson, 1), "Robin", false);
        addChat(ClusterID(kMutedPerson, 1), "Sam", true);
        addChat(ClusterID(kGroup, 0), "Class 8B", false);
        addChat(ClusterID(kMutedGroup, 0), "Parents", true);
        ChatEngine::instance()->setUnreadMessageCount(0);
        NoticeEngine::instance()->setUnreadNoticeCount(0);
        NoticeEngine::instance()->setUnreadGroupNotice(false);
        // This comes last, so that calls recorded during the set-up are not counted by the test.
        Journal::clear();
    }

    // Runs after a failed check too, as a failed QCOMPARE just returns from the test function. No
    // window or notice is carried over to the next row.
    void cleanup()
    {
        window.reset();
        closeNotices();
    }

    // The columns up to "sound" are the situation; "sounds" and "shown" are the expected results.
    // They are separate because the two alerts have separate settings: with pop-ups off the sound
    // still plays, and with sound off the notice still appears.
    void chatNotice_data()
    {
        QTest::addColumn<bool>("group");
        QTest::addColumn<bool>("active");
        QTest::addColumn<QString>("classroom");
        QTest::addColumn<quint64>("id");
        QTest::addColumn<bool>("popups");
        QTest::addColumn<bool>("sound");
        QTest::addColumn<bool>("sounds");
        QTest::addColumn<bool>("shown");
        // clang-format off
        QTest::newRow("in the background")    << false << false << "closed" << kPerson      << true  << true  << true  << true;
        QTest::newRow("window active")        << false << true  << "closed" << kPerson      << true  << true  << false << false;
        QTest::newRow("in a classroom")       << false << false << "open"   << kPerson      << true  << true  << false << false;
        QTest::newRow("no classroom manager") << false << false << "none"   << kPerson      << true  << true  << true  << true;
        // 999 was never registered with the contacts, so neither a sound nor a notice is expected.
        QTest::newRow("unknown chat")         << false << false << "closed" << quint64(999) << true  << true  << false << false;
        QTest::newRow("muted")                << false << false << "closed" << kMutedPerson << true  << true  << false << false;
        QTest::newRow("pop-ups off")          << false << false << "closed" << kPerson      << false << true  << true  << false;
        QTest::newRow("sound off")            << false << false << "closed" << kPerson      << true  << false << false << true;
        QTest::newRow("group")                << true  << false << "closed" << kGroup       << true  << true  << true  << true;
        QTest::newRow("muted group")          << true  << false << "closed" << kMutedGroup  << true  << true  << false << false;
        // 501 exists as a person, ClusterID(501, 1), but not as a group, ClusterID(501, 0). The
        // lookup has to respect the kind of chat, or this row would show a notice.
        QTest::newRow("a person's number as group") << true << false << "closed" << kPerson << true  << true  << false << false;
        // clang-format on
    }

    void chatNotice()
    {
        QFETCH(bool, group);
        QFETCH(bool, active);
        QFETCH(QString, classroom);
        QFETCH(quint64, id);
        QFETCH(bool, popups);
        QFETCH(bool, sound);
        QFETCH(bool, sounds);
        QFETCH(bool, shown);
        setClassroom(classroom);
        VunSettings::instance()->setMsgPopAlertFlag(popups);
        VunSettings::instance()->setSoundAlertFlag(sound);
        mainWindow(active);
        // Texts of other users are shown as they were typed.
        const QString message = "<b>Homework</b> is due <i>tomorrow</i>";
        // The checks follow without running the event loop, so the sound and the notice must both
        // come about within this emit.
        emit NoticeCenterObject::instance()->popChatMessageNoticeSignal(id, group, message);

        QCOMPARE(soundsPlayed(), sounds ? 1 : 0);
        if (sounds)
            QCOMPARE(firstSound(),
                     (QVariantList { 3, VunUtils::getLocalHtmlPath() + "/sounds/alert.opus", 1.0,
                                     QString(), 0 }));
        // A row that expects no notice stops at the count; the details below need one to exist.
        const QList<NewChatNotice *> notices = openNotices<NewChatNotice>();
        QCOMPARE(notices.size(), shown ? 1 : 0);
        if (shown) {
            QVERIFY(notices.first()->isVisible());
            QVERIFY(notices.first()->autoClose());
            QCOMPARE(notices.first()->chatId(), id);
            QCOMPARE(notices.first()->isGroup(), group);
            QCOMPARE(notices.first()->bodyText(), message);
        }
    }

    // "afterPop" says what happens to the chat's record between the notice appearing and the
    // click: nothing, "forget" removes it, "syncing" removes it and marks it as awaiting
    // synchronisation. An empty "chat" means no chat may be opened.
    void chatNoticeClick_data()
    {
        QTest::addColumn<bool>("group");
        QTest::addColumn<quint64>("id");
        QTest::addColumn<QString>("afterPop");
        QTest::addColumn<bool>("showsWindow");
        QTest::addColumn<QString>("chat");
        // clang-format off
        QTest::newRow("person")                   << false << kPerson << ""        << true  << ClusterID(kPerson, 1).toString();
        // Without its record a person can no longer be opened and the window stays hidden, whereas
        // the group in the same situation is opened all the same.
        QTest::newRow("person gone since")        << false << kPerson << "forget"  << false << QString();
        QTest::newRow("group")                    << true  << kGroup  << ""        << true  << ClusterID(kGroup, 0).toString();
        QTest::newRow("group not yet known")      << true  << kGroup  << "forget"  << true  << ClusterID(kGroup, 0).toString();
        QTest::newRow("group waiting for its sync") << true << kGroup << "syncing" << true  << QString();
        // clang-format on
    }

    // A click on a chat notice brings the window forward and opens the chat, unless the
    // chat's record is still being synchronised.
    void chatNoticeClick()
    {
        QFETCH(bool, group);
        QFETCH(quint64, id);
        QFETCH(QString, afterPop);
        QFETCH(bool, showsWindow);
        QFETCH(QString, chat);
        MainWindow *w = mainWindow(false);
        emit NoticeCenterObject::instance()->popChatMessageNoticeSignal(id, group, "Hello");
        QCOMPARE(openNotices<NewChatNotice>().size(), 1);
        // Built in the same way as the ids in init(), so that it names the record registered
        // there.
        const ClusterID cluster(id, group ? 0 : 1);
        // The record is taken away after the notice is up, since a notice for an unknown chat
        // would not appear in the first place. Both "forget" and "syncing" pass through here.
        if (!afterPop.isEmpty())
            ContactsEngine::instance()->removeClusterInfo(cluster);
        if (afterPop == "syncing") {
            ContactsEngine::instance()->setWaitingSync(cluster, true);
            // Qt Test fails the test if an expected message does not come, so this also proves
            // that the click took the waiting branch. The inner quotes are those Qt's debug stream
            // puts around a QString.
            QTest::ignoreMessage(QtWarningMsg,
                                 qPrintable("waiting sync data: \"" + cluster.toString() + "\""));
        }
        // The spy starts after the notice is up, so what it counts comes from the click.
        QSignalSpy chatWith(ImSignalObject::instance(), &ImSignalObject::chatWith);
        NewChatNotice *notice = openNotices<NewChatNotice>().first();
        QTest::mouseClick(notice, Qt::LeftButton, {}, notice->rect().center());
        QCOMPARE(w->isVisible(), showsWindow);
        QCOMPARE(chatWith.size(), chat.isEmpty() ? 0 : 1);
        if (!chat.isEmpty()) {
            QCOMPARE(chatWith.first().at(0).value<ClusterID>().toString(), chat);
            // The first argument was compared as text above; mid(1) takes the remaining ones.
            QCOMPARE(chatWith.first().mid(1), (QVariantList { true, false, false }));
        }
        // init() clears the chat records but does not reset this mark, so it is taken back here
        // for the rows that follow.
        ContactsEngine::instance()->setWaitingSync(cluster, false);
    }

    // "notice" holds the class name of the expected notice. When it is empty no notice may open,
    // and "autoClose" is then not looked at.
    void otherNotices_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("active");
        QTest::addColumn<QString>("classroom");
        QTest::addColumn<bool>("sounds");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("autoClose");
        // clang-format off
        QTest::newRow("friend request")                << "friend" << false << "closed" << true  << "FriendRequestNotice"        << true;
        QTest::newRow("friend request, window active") << "friend" << true  << "closed" << false << ""                           << false;
        QTest::newRow("friend request, in a classroom")<< "friend" << false << "open"   << false << ""                           << false;
        // A group notice is shown with the chat notice class. Without a classroom manager the user
        // counts as being outside a classroom.
        QTest::newRow("group notice")                  << "group"  << false << "none"   << true  << "NewChatNotice"              << true;
        QTest::newRow("group notice, in a classroom")  << "group"  << false << "open"   << false << ""                           << false;
        // The window is active and a classroom is open, either of which would hold back a friend
        // request, yet this notice still appears with its sound.
        QTest::newRow("trial meeting, window active")  << "trial"  << true  << "open"   << true  << "TrialClassroomNoticeWidget" << false;
        QTest::newRow("study report, in a classroom")  << "report" << true  << "open"   << false << "ClassStudyReportNotice"     << false;
        // clang-format on
    }

    // Trial meetings and study reports reach the user anywhere; study reports come
    // silently. Friend requests and group notices wait like chat messages.
    void otherNotices()
    {
        QFETCH(QString, kind);
        QFETCH(bool, active);
        QFETCH(QString, classroom);
        QFETCH(bool, sounds);
        QFETCH(QString, notice);
        QFETCH(bool, autoClose);
        setClassroom(classroom);
        mainWindow(active);
        NoticeCenterObject *notices = NoticeCenterObject::instance();
        if (kind == "friend") {
            emit notices->popContactorAddNoticeSignal();
        } else if (kind == "group") {
            emit notices->popGroupNoticeSignal(kGroup, true, "Sports day on Friday");
        } else if (kind == "trial") {
            FreeMeetingNoticeInfo info;
            info.meetingId = 5;
            info.title = "Open day";
            emit notices->popFreeMeetingNoticeSignal(info);
        } else {
            // Reached by "report", the remaining kind in the table. A misspelt kind would end up
            // here as well.
            emit notices->popClassStudyReportNoticeSignal(lesson());
        }
        QCOMPARE(soundsPlayed(), sounds ? 1 : 0);
        // Looks at notices of any class, so an unexpected second notice of another kind would fail
        // the count.
        const QList<PopupNotice *> open = PopupNotice::openNotices();
        QCOMPARE(open.size(), notice.isEmpty() ? 0 : 1);
        if (!notice.isEmpty()) {
            // Compares the exact class, where openNotices<T>() would also accept a subclass.
            // QCOMPARE compares the two C strings by content, not by address.
            QCOMPARE(open.first()->metaObject()->className(), qPrintable(notice));
            QCOMPARE(open.first()->autoClose(), autoClose);
            QVERIFY(open.first()->isVisible());
        }
    }

    // Tab 0 holds the friend requests and tab 1 the group notices.
    void noticeCentreFromNotice_data()
    {
        QTest::addColumn<bool>("friendRequest");
        QTest::addColumn<int>("tab");
        QTest::newRow("friend request") << true << 0;
        QTest::newRow("group notice") << false << 1;
    }

    void noticeCentreFromNotice()
    {
        QFETCH(bool, friendRequest);
        QFETCH(int, tab);
        MainWindow *w = mainWindow(false);
        if (friendRequest)
            emit NoticeCenterObject::instance()->popContactorAddNoticeSignal();
        else
            emit NoticeCenterObject::instance()->popGroupNoticeSignal(kGroup, true, "Sports day");
        // The centre was last left on the other tab.
        if (tab == 0)
            w->noticeCenterWindow()->showGroupNoticeIndex();
        else
            w->noticeCenterWindow()->showFriendRequestIndex();
        // Just one notice was raised since init(), so the first is the one to click.
        PopupNotice *notice = PopupNotice::openNotices().first();
        QTest::mouseClick(notice, Qt::LeftButton, {}, notice->rect().center());
        QVERIFY(w->isVisible());
        QVERIFY(w->noticeCenterWindow()->isVisible());
        // The centre was put on the other tab before the click, so this passes only if the click
        // itself changed the tab.
        QCOMPARE(w->noticeCenterWindow()->currentIndex(), tab);
        // Opening the centre at the friend requests is reported to the engine, opening it at the
        // group notices is not. In the group row, the earlier switch to the friend request tab
        // must not be reported either.
        QCOMPARE(Journal::contains("NoticeEngine.noticeCenterShown"), friendRequest);
    }

    // "manager" and "inClassroom" choose the classroom state, and "openClassroom" and
    // "classroomType" the model that is open. "type" is the kind of class notice, and "again"
    // sends a first notice for the same lesson beforehand. The last three columns are the expected
    // results.
    void classNotice_data()
    {
        QTest::addColumn<bool>("manager");
        QTest::addColumn<bool>("inClassroom");
        QTest::addColumn<qint64>("openClassroom");
        QTest::addColumn<int>("classroomType");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("classAlert");
        QTest::addColumn<bool>("again");
        QTest::addColumn<bool>("sounds");
        QTest::addColumn<bool>("newNotice");
        QTest::addColumn<bool>("updated");
        // The lesson's own classroom is 7001, so "other" is 7002. A value of 0 or -1 opens no
        // model at all.
        const qint64 same = kClassroom;
        const qint64 other = kClassroom + 1;
        // clang-format off
        QTest::newRow("no classroom plug-in")              << false << false << qint64(0) << 0   << 0 << true  << false << false << false << false;
        QTest::newRow("not in a classroom")                << true  << false << qint64(0) << 0   << 0 << true  << false << true  << true  << false;
        QTest::newRow("in another classroom")              << true  << true  << other     << 101 << 0 << true  << false << true  << true  << false;
        // Inside the lesson's own classroom this is the one combination that gets through:
        // classroom type 101 with notice type 1. The next two rows change one of the two values
        // each and expect silence.
        QTest::newRow("in it, scheduled class changed")    << true  << true  << same      << 101 << 1 << true  << false << true  << true  << false;
        QTest::newRow("in it, scheduled class starting")   << true  << true  << same      << 101 << 0 << true  << false << false << false << false;
        QTest::newRow("in it, another kind of classroom")  << true  << true  << same      << 100 << 1 << true  << false << false << false << false;
        // The manager reports a classroom but no model says which one, so the user cannot be taken
        // to be in this lesson's classroom and the notice is shown.
        QTest::newRow("in a classroom without its model")  << true  << true  << qint64(-1)<< 0   << 0 << true  << false << true  << true  << false;
        QTest::newRow("class alerts off")                  << true  << false << qint64(0) << 0   << 0 << false << false << false << false << false;
        QTest::newRow("second notice for the lesson")      << true  << false << qint64(0) << 0   << 1 << true  << true  << true  << false << true;
        // clang-format on
    }

    void classNotice()
    {
        QFETCH(bool, manager);
        QFETCH(bool, inClassroom);
        QFETCH(qint64, openClassroom);
        QFETCH(int, classroomType);
        QFETCH(int, type);
        QFETCH(bool, classAlert);
        QFETCH(bool, again);
        QFETCH(bool, sounds);
        QFETCH(bool, newNotice);
        QFETCH(bool, updated);
        // A missing manager takes precedence; "inClassroom" has no effect then.
        setClassroom(!manager ? "none" : inClassroom ? "open" : "closed");
        if (openClassroom > 0)
            Model::open(quint64(openClassroom), classroomType);
        VunSettings::instance()->setClassAlert(classAlert);
        mainWindow(false);
        NoticeCenterObject *notices = NoticeCenterObject::instance();
        // Raises the first notice with type 0, while the row itself uses type 1. The Journal is
        // cleared afterwards, so the counts below cover the second notice alone.
        if (again) {
            emit notices->popClassNoticeSignal(0, lesson());
            QCOMPARE(openNotices<ClassNoticeWidget>().size(), 1);
            Journal::clear();
        }
        // Without the plug-in this warning has to appear, or Qt Test fails the row.
        if (!manager)
            QTest::ignoreMessage(QtWarningMsg,
                                 "pClassRoomMgr is null, maybe classroom plugin is not loaded");
        emit notices->popClassNoticeSignal(type, lesson());

        QCOMPARE(soundsPlayed(), sounds ? 1 : 0);
        QCOMPARE(Journal::calls("ClassNoticeWidget.create").size(), newNotice ? 1 : 0);
        const QList<ClassNoticeWidget *> open = openNotices<ClassNoticeWidget>();
        // After a repeated notice one widget is open though none was created since the Journal was
        // cleared: the first widget was reused.
        QCOMPARE(open.size(), newNotice || again ? 1 : 0);
        QCOMPARE(Journal::contains("ClassNoticeWidget.updateLesson"), updated);
        if (!open.isEmpty()) {
            // For the repeated lesson this shows that the open widget went from type 0 to type 1
            // and did not merely stay open.
            QCOMPARE(open.first()->type(), type);
            QVERIFY(!open.first()->autoClose());
        }
    }

    // A closed lesson notice no longer takes the next notice of its classroom.
    void classNoticeAfterClose()
    {
        // The Journal is not cleared between the two notices, so it must hold two creations, while
        // one widget is open at the end. Reuse of the closed widget would leave a single creation.
        mainWindow(false);
        emit NoticeCenterObject::instance()->popClassNoticeSignal(0, lesson());
        closeNotices();
        emit NoticeCenterObject::instance()->popClassNoticeSignal(1, lesson());
        QCOMPARE(Journal::calls("ClassNoticeWidget.create").size(), 2);
        QCOMPARE(openNotices<ClassNoticeWidget>().size(), 1);
    }

    // Clicks the middle of a class notice and expects the window to come forward and a single
    // request to start the lesson's classroom.
    void enterClassroomFromNotice()
    {
        MainWindow *w = mainWindow(false);
        emit NoticeCenterObject::instance()->popClassNoticeSignal(0, lesson());
        // The spy has to exist before the click, because it records just what is emitted after it
        // was made.
        QSignalSpy startup(ImSignalObject::instance(), &ImSignalObject::signalStartupClassroom);
        ClassNoticeWidget *notice = openNotices<ClassNoticeWidget>().first();
        QTest::mouseClick(notice, Qt::LeftButton, {}, notice->rect().center());
        QVERIFY(w->isVisible());
        QCOMPARE(startup.size(), 1);
        // Lesson, classroom, course, a scheduled class, no recording.
        QCOMPARE(startup.first(),
                 (QVariantList { quint64(11), kClassroom, quint64(22), 2, false }));
    }

    // Two alerts in quick succession: the first sound stops, the second plays on, also when
    // the first one's finish arrives from its audio thread after the second began.
    void soundReplacedWithLateFinish()
    {
        MainWindow *w = mainWindow(false);
        w->soundAlert();
        QCOMPARE(AudioPlayer::livePlayers().size(), 1);
        AudioPlayer *first = AudioPlayer::livePlayers().first();
        first->finishPlaying(); // on its way to the window, not handled yet
        // The second alert starts while the finish of the first is still queued. The first player
        // must be deleted at once, so its pointer is not used from here on.
        w->soundAlert();
        QCOMPARE(Journal::calls("DeleleAudioPlayer").size(), 1);
        QCOMPARE(AudioPlayer::livePlayers().size(), 1);
        AudioPlayer *second = AudioPlayer::livePlayers().first();
        // Delivers the late finish of the first player. If the window took it for a finish of the
        // current sound, the second player would disappear here.
        QCoreApplication::processEvents();
        QCOMPARE(AudioPlayer::livePlayers(), QList<AudioPlayer *> { second });

        // The finish of the current player is handled through the event loop as well, so the check
        // has to wait for it.
        second->finishPlaying();
        QTRY_VERIFY(AudioPlayer::livePlayers().isEmpty());
        // Two players created and two deleted: the late finish caused no extra deletion, and
        // nothing was left behind.
        QCOMPARE(Journal::calls("DeleleAudioPlayer").size(), 2);
        QCOMPARE(soundsPlayed(), 2);
    }

    // Destroying the window during playback must delete its player immediately; no events are
    // processed between the reset and the check.
    void soundEndsWithTheWindow()
    {
        mainWindow(false)->soundAlert();
        QCOMPARE(AudioPlayer::livePlayers().size(), 1);
        window.reset();
        QVERIFY(AudioPlayer::livePlayers().isEmpty());
    }

    // Any one of the three sources of unread items is enough to make the tray blink. A negative
    // count is treated as nothing unread.
    void trayBlinking_data()
    {
        QTest::addColumn<int>("chats");
        QTest::addColumn<int>("notices");
        QTest::addColumn<bool>("groupNotice");
        QTest::addColumn<bool>("blinks");
        QTest::newRow("nothing unread") << 0 << 0 << false << false;
        QTest::newRow("a chat message") << 1 << 0 << false << true;
        QTest::newRow("a friend request") << 0 << 1 << false << true;
        QTest::newRow("a group notice") << 0 << 0 << true << true;
        QTest::newRow("everything") << 4 << 2 << true << true;
        QTest::newRow("a negative count") << -1 << 0 << false << false;
    }

    void trayBlinking()
    {
        QFETCH(int, chats);
        QFETCH(int, notices);
        QFETCH(bool, groupNotice);
        QFETCH(bool, blinks);
        MainWindow *w = mainWindow(false);
        // The window already exists when the counts change, so the tray has to follow the changes
        // and not just read the counts when it is built.
        ChatEngine::instance()->setUnreadMessageCount(chats);
        NoticeEngine::instance()->setUnreadNoticeCount(notices);
        NoticeEngine::instance()->setUnreadGroupNotice(groupNotice);
        QCOMPARE(w->trayIcon()->isAlerting(), blinks);
    }

    // Once nothing is unread the tray shows its icon again, and the next blinking starts
    // with the icon off.
    void trayIconRestoredWhenStopped()
    {
        SystemTray *tray = mainWindow(false)->trayIcon();
        ChatEngine::instance()->setUnreadMessageCount(2);
        // Calls the slot by name to make one blinking step without waiting for time to pass.
        // invokeMethod() returns false if there is no such slot, so a renamed slot fails the test
        // here.
        QVERIFY(QMetaObject::invokeMethod(tray, "changeIcon"));
        QVERIFY(tray->icon().isNull());
        // Stops the blinking in the phase where the icon is off, the case in which the tray could
        // be left empty.
        ChatEngine::instance()->setUnreadMessageCount(0);
        QVERIFY(!tray->isAlerting());
        QVERIFY(!tray->icon().isNull());
        // Starts blinking again from another source. The first step must turn the icon off and the
        // second turn it on; a phase kept from the stopped run would swap the two.
        NoticeEngine::instance()->setUnreadGroupNotice(true);
        QVERIFY(QMetaObject::invokeMethod(tray, "changeIcon"));
        QVERIFY(tray->icon().isNull());
        QVERIFY(QMetaObject::invokeMethod(tray, "changeIcon"));
        QVERIFY(!tray->icon().isNull());
    }

    // Friend requests come before group notices and those before chats. A "tab" of -1 means the
    // notice centre stays hidden. In the first two rows the page stays 0 despite 3 unread chats,
    // because the notices take precedence.
    void trayClick_data()
    {
        QTest::addColumn<int>("chats");
        QTest::addColumn<int>("notices");
        QTest::addColumn<bool>("groupNotice");
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("page");
        // clang-format off
        QTest::newRow("friend requests first") << 3 << 1 << true  << 0  << 0;
        QTest::newRow("group notices")         << 3 << 0 << true  << 1  << 0;
        QTest::newRow("chats only")            << 3 << 0 << false << -1 << 2;
        QTest::newRow("nothing unread")        << 0 << 0 << false << -1 << 0;
        // clang-format on
    }

    // A click on the tray brings the window forward at the place of what is unread.
    void trayClick()
    {
        QFETCH(int, chats);
        QFETCH(int, notices);
        QFETCH(bool, groupNotice);
        QFETCH(int, tab);
        QFETCH(int, page);
        MainWindow *w = mainWindow(false);
        ChatEngine::instance()->setUnreadMessageCount(chats);
        NoticeEngine::instance()->setUnreadNoticeCount(notices);
        NoticeEngine::instance()->setUnreadGroupNotice(groupNotice);
        // Passes the activation straight to the window, so no real tray or mouse is needed.
        w->iconIsActived(QSystemTrayIcon::Trigger);
        QVERIFY(w->isVisible());
        QCOMPARE(w->noticeCenterWindow()->isVisible(), tab >= 0);
        // With no tab expected, the centre's index has no meaning for the row and is not checked.
        if (tab >= 0)
            QCOMPARE(w->noticeCenterWindow()->currentIndex(), tab);
        QCOMPARE(w->pageStack()->currentIndex(), page);
    }

    // The second nickname contains a tag pair, an ampersand and an image, all of which would be
    // lost or altered if the tip were rendered as markup.
    void trayTip_data()
    {
        QTest::addColumn<QString>("nickname");
        QTest::newRow("plain") << "Ms. Alder";
        QTest::newRow("looks like markup") << "<b>Ann</b> & <img src=\"x.png\">";
    }

    // The user's nickname comes from the server: the tip shows it as typed.
    void trayTip()
    {
        QFETCH(QString, nickname);
        VunEngine::DemoUser user = CoreEngineControl::demoUser("teacher");
        user.nickname = nickname;
        // Signing in comes before the window is built, so that its tray tip has the new nickname
        // to show.
        CoreEngineControl::signIn(user);
        MainWindow *w = mainWindow(false);
        const QString tip = w->trayIcon()->toolTip();
        // Reads the tip the way Qt's tool tips do, as rich text if it looks like markup and as
        // plain text otherwise. An unescaped "<b>Ann</b>" would come out as "Ann" and fail the
        // comparison, while an escaped one gives back the typed characters.
        QTextDocument shown;
        if (Qt::mightBeRichText(tip))
            shown.setHtml(tip);
        else
            shown.setPlainText(tip);
        QCOMPARE(shown.toPlainText(), VunUtils::getAppTitle() + ": " + nickname);
        // initTestCase() signs in just once, so the usual teacher is signed in again for the tests
        // that follow.
        CoreEngineControl::signIn(CoreEngineControl::demoUser("teacher"));
    }
};

// The class is declared in a source file, so the moc output is included after it; without that
// include the meta-object code for Q_OBJECT would be missing at link time.
VUN_TEST_MAIN(TestNotices)
#include "tst_notices.moc"
