/*
 * Drives a Lobby through login, guest login, kick-out, the profile dialog and shutdown by emitting
 * the signals that the engine objects would send, and compares the calls recorded in the Journal
 * with fixed lists. A test first calls startLobby, which signs a demo user in, and then emits
 * hasLogined or guestLoginSucceed to set the session manager going. The signal objects, the
 * Journal and the message box answerer are shared by the whole process, so what one test changes
 * there reaches the next unless it is put back. Shutdown has its own order: the main window
 * closes, aboutToShutdown runs, and then the Lobby is deleted.
 */
#include "enginecore.h"
#include "extensionsystem.h"
#include "immgr.h"
#include "journal.h"
#include "lobby.h"
#include "logonkit.h"
#include "mainwindow.h"
#include "pages/setavatarwidget.h"
#include "setupguide.h"
#include "sharedui.h"
#include "testenv.h"
#include "widgetkit.h"

#include <QThread>
#include <QtTest>

using VunEngine::CoreEngineControl;
using VunEngine::DemoUser;

namespace {

// The engine calls of a session in the order they happened, without the others.
QStringList engineCalls()
{
    // These are matched as beginnings of the recorded text. An entry ending in a dot keeps every
    // call of that object, while the longer ones keep a part: "CoreEngine.request" keeps
    // CoreEngine.requestLoginReady but drops CoreEngine.setUserInfo. A new engine has to be added
    // here before the order checks can see its calls.
    static const QStringList kept { "DataBaseEngine.",     "EmotionManager.",
                                    "CommonEngine.",       "ContactsEngine.",
                                    "ChatEngine.",         "NoticeEngine.",
                                    "CourseEngine.",       "CoreEngine.request",
                                    "EnvCheckAgent.",      "FileTransferManager.",
                                    "CoreEngine.release",  "ImSignalObject.release",
                                    "EmoteManager.release" };
    QStringList calls;
    const QStringList all = Journal::calls();
    for (const QString &call : all) {
        for (const QString &prefix : kept) {
            if (call.startsWith(prefix)) {
                calls << call;
                // One match is enough; without the break a call that fits two prefixes would be
                // listed twice.
                break;
            }
        }
    }
    return calls;
}

// The exact order of an engine start. The database and emotion set-up come earlier, at login, and
// so are not in this list. The six calls before CoreEngine.requestLoginReady are followed by a
// pause in the start, which shutdownWaitsForEngineStart uses to step in.
const QStringList kEngineStart { "EmotionManager.requestPackages",
                                 "CommonEngine.init",
                                 "ContactsEngine.init",
                                 "ChatEngine.init",
                                 "NoticeEngine.init",
                                 "CourseEngine.initForUser",
                                 "CoreEngine.requestLoginReady",
                                 "ContactsEngine.requestData",
                                 "ChatEngine.requestData",
                                 "CourseEngine.requestData",
                                 "NoticeEngine.requestData",
                                 "CoreEngine.requestFollowUpData" };

// The exact order of the releases at shutdown. The lists are compared as a whole, so a release
// that is missing, doubled or moved fails the test.
const QStringList kReleases { "NoticeEngine.release",   "ChatEngine.release",
                              "ContactsEngine.release", "CourseEngine.release",
                              "DataBaseEngine.release", "FileTransferManager.release",
                              "CoreEngine.release",     "EnvCheckAgent.release",
                              "ImSignalObject.release", "EmoteManager.release" };

// Counts only dialogs that are on screen; one that exists but is hidden adds nothing.
int visibleProfileDialogs()
{
    int n = 0;
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows)
        n += qobject_cast<SetAvatarWidget *>(w) && w->isVisible() ? 1 : 0;
    return n;
}

} // namespace

class TestSession : public QObject
{
    Q_OBJECT

    ExtensionSystem::PluginManager manager;
    // Null means that no session is open. A test that takes the Lobby down itself must set this
    // back to null, or cleanup would shut it down again.
    Lobby *lobby = nullptr;

    // Reads through lobby without a check, so it may be called only between startLobby and the
    // deletion of the Lobby.
    ImMgr *session() const { return lobby->sessionManager(); }

    // Signs the user in but does not report the login: the caller emits that signal, so it can
    // connect its own receivers first. With autoFinishWizard false the session stays at the launch
    // wizard until the test emits signalShowMainWindow itself.
    void startLobby(const DemoUser &user, bool autoFinishWizard)
    {
        Journal::clear();
        lobby = new Lobby;
        QVERIFY(lobby->initialize({}, nullptr));
        EnvCheckAgent::instance()->setAutoFinish(autoFinishWizard);
        CoreEngineControl::signIn(user);
    }

    // Closes what the session left and shuts the plug-in down as the launcher would.
    void stopLobby()
    {
        // There may be no window here, as with a guest or after a kick-out has closed it.
        if (MainWindow *w = session()->mainWindowObject()) {
            // The QPointer turns null when the window is destroyed, which is how the wait below
            // sees the end of a deletion that may need the event loop.
            QPointer<MainWindow> window(w);
            QMetaObject::invokeMethod(w, "onForceClose");
            QTRY_VERIFY(!window);
        }
        lobby->aboutToShutdown();
        delete lobby;
        lobby = nullptr;
        // Gives events left over from the teardown one pass of the loop before the next test
        // begins.
        QTest::qWait(0);
    }

private slots:
    // QtTest runs this once before the first test; kickoutBeforeFirstShowing calls it again to
    // restore the plain answerer.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // Every box is answered with Ok, so no test stops to wait for a click.
        VunMessageBox::setAnswerer([](VunMessageBox *) { return int(VunMessageBox::Ok); });
    }

    void cleanup()
    {
        VunCourseAutoLogin::instance()->setUrlString(QString());
        // The list is a copy, so deleting widgets while walking through it does not disturb the
        // loop.
        const QList<QWidget *> windows = QApplication::topLevelWidgets();
        for (QWidget *w : windows) {
            if (qobject_cast<SetAvatarWidget *>(w))
                delete w;
        }
        // Still set when a test ended without its own shutdown, which includes one that failed
        // half-way.
        if (lobby)
            stopLobby();
    }

    // Login, window built hidden, wizard, shown, tracker thread, engine start on a pool
    // thread, its end handled on the GUI thread, network test; then the shutdown order.
    void loginRoad()
    {
        startLobby(CoreEngineControl::demoUser("teacher"), false);
        VunCourseAutoLogin::instance()->setUrlString("pelrow://join?classId=42");
        QThread *enterThread = nullptr;
        // A direct connection runs the lambda in the thread that emits the signal, and that is the
        // thread to be recorded. A queued one would report the GUI thread whatever the sender was.
        connect(
            ImSignalObject::instance(), &ImSignalObject::signalAutoEnterClassroom, this,
            [&] { enterThread = QThread::currentThread(); }, Qt::DirectConnection);

        emit ImSignalObject::instance()->hasLogined();
        QVERIFY(session()->mainWindowObject());
        QVERIFY(!session()->mainWindowObject()->isVisible());
        // The engines must not start while the wizard is open, so these three calls are the whole
        // list at this point.
        QCOMPARE(engineCalls(),
                 (QStringList { "DataBaseEngine.initForUser", "EmotionManager.init",
                                "EnvCheckAgent.showLaunchWizard" }));
        QVERIFY(!session()->trackerThread());

        emit EnvCheckAgent::instance()->signalShowMainWindow();
        QVERIFY(session()->mainWindowObject()->isVisible());
        QVERIFY(session()->trackerThread());
        QTRY_VERIFY(session()->trackerThread()->isRunning());
        // The network test object appears only after the end of the start has been handled, so the
        // checks that follow see a finished start.
        QTRY_VERIFY(session()->networkTestObject());
        QCOMPARE(session()->networkTestObject()->thread(), QThread::currentThread());
        QVERIFY(enterThread && enterThread != QThread::currentThread());
        // Skips the three calls already checked before the wizard closed.
        QCOMPARE(engineCalls().mid(3), kEngineStart);
        QCOMPARE(session()->getMainWindow(), session()->mainWindowObject());

        // A repeated login report builds nothing new.
        MainWindow *window = session()->mainWindowObject();
        Journal::clear();
        emit ImSignalObject::instance()->hasLogined();
        QCOMPARE(session()->mainWindowObject(), window);
        QCOMPARE(engineCalls(), QStringList());

        // Taken before the shutdown so that the test can see the thread object gone as soon as
        // stopLobby returns, with no further waiting.
        QPointer<QThread> tracker = session()->trackerThread();
        stopLobby();
        QVERIFY(!tracker);
        QCOMPARE(engineCalls(), kReleases);
    }

    // A guest gets the engines on the GUI thread and no window; the end of the start is
    // still handled later.
    void guestRoad()
    {
        startLobby(CoreEngineControl::demoGuest(), true);
        VunCourseAutoLogin::instance()->setUrlString("pelrow://join?classId=42");
        QThread *enterThread = nullptr;
        connect(
            ImSignalObject::instance(), &ImSignalObject::signalAutoEnterClassroom, this,
            [&] { enterThread = QThread::currentThread(); }, Qt::DirectConnection);
        QSignalSpy meetingSearch(ImSignalObject::instance(),
                                 &ImSignalObject::guestSearchMeetingStart);

        emit ImSignalObject::instance()->guestLoginSucceed();
        // Checked straight after the emit, with no event loop in between, so the guest's engine
        // start must have run inside the signal itself.
        QCOMPARE(enterThread, QThread::currentThread());
        QCOMPARE(meetingSearch.size(), 1);
        // Still missing now and present once the loop runs: the end of the start is delivered
        // later, even though the start ran on this same thread.
        QVERIFY(!session()->networkTestObject());
        QTRY_VERIFY(session()->networkTestObject());
        QVERIFY(!session()->mainWindowObject());
        QVERIFY(!session()->trackerThread());
        // The same road as a full login, less EnvCheckAgent.showLaunchWizard.
        const QStringList expected
            = QStringList { "DataBaseEngine.initForUser", "EmotionManager.init" } + kEngineStart;
        QCOMPARE(engineCalls(), expected);
        emit EnvCheckAgent::instance()->signalShowMainWindow();
        QVERIFY(!session()->trackerThread());
    }

    // The account was kicked out before the window first appeared: the window shows, the
    // box follows 50 ms later and the window closes; no engine start, no tracker.
    void kickoutBeforeFirstShowing()
    {
        startLobby(CoreEngineControl::demoUser("teacher"), false);
        QStringList boxes;
        // This answerer refers to the local list, so it has to be replaced before the function
        // returns.
        VunMessageBox::setAnswerer([&](VunMessageBox *box) {
            boxes << box->text();
            return int(VunMessageBox::Ok);
        });
        CoreEngineControl::kickOut();
        emit ImSignalObject::instance()->hasLogined();
        // Twice the 50 ms delay of the box, to show that the delay does not begin while the window
        // is hidden.
        QTest::qWait(100);
        QVERIFY(boxes.isEmpty());
        QPointer<MainWindow> window = session()->mainWindowObject();
        QVERIFY(window && !window->isVisible());

        emit EnvCheckAgent::instance()->signalShowMainWindow();
        QVERIFY(boxes.isEmpty());
        QTRY_COMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first(),
                 QStringLiteral("This account has been logged in other place, "
                                "you have been kicked out."));
        QTRY_VERIFY(!window);
        QVERIFY(!session()->getMainWindow());
        QVERIFY(!session()->trackerThread());
        QVERIFY(!session()->isEngineStartRunning());
        QVERIFY(!Journal::contains("CommonEngine.init"));
        // Puts back the answerer that does not refer to this function's list.
        initTestCase();
    }

    void profileDialog_data()
    {
        QTest::addColumn<QString>("nickname");
        QTest::addColumn<bool>("hasAvatar");
        QTest::addColumn<int>("dialogs");
        QTest::newRow("nickname and avatar") << "Ms Lin" << true << 0;
        QTest::newRow("no nickname") << QString() << true << 1;
        QTest::newRow("no avatar") << "Ms Lin" << false << 1;
        // Two missing parts still give one dialog, not two.
        QTest::newRow("neither") << QString() << false << 1;
    }

    // The dialog is offered once both reports are in and the window is shown, and only
    // once: later reports no longer reach the session manager.
    void profileDialog()
    {
        QFETCH(QString, nickname);
        QFETCH(bool, hasAvatar);
        QFETCH(int, dialogs);
        DemoUser user = CoreEngineControl::demoUser("profilecheck");
        user.nickname = nickname;
        user.hasAvatar = hasAvatar;
        startLobby(user, true);
        emit ImSignalObject::instance()->hasLogined();
        QTRY_VERIFY(session()->networkTestObject());
        QCOMPARE(visibleProfileDialogs(), dialogs);
        // Both reports are sent again although the dialog question is settled; the count must stay
        // as it was.
        emit VunEngine::CoreEngine::instance()->signalUserInfoGet();
        emit VunEngine::CoreEngine::instance()->signalUserAvatarGet();
        QCOMPARE(visibleProfileDialogs(), dialogs);
    }

    void shutdownWaitsForEngineStart_data()
    {
        QTest::addColumn<int>("showRequests");
        QTest::newRow("shown once") << 1;
        QTest::newRow("guide asks twice") << 2;
    }

    // Shutting down while the engines are starting waits for the start to end before any
    // engine is released; a second request to show the window starts no second one.
    void shutdownWaitsForEngineStart()
    {
        QFETCH(int, showRequests);
        startLobby(CoreEngineControl::demoUser("teacher"), true);
        emit ImSignalObject::instance()->hasLogined();
        // The start is in its pause before the engines' first requests.
        QTRY_VERIFY(Journal::contains("CourseEngine.initForUser"));
        QVERIFY(session()->isEngineStartRunning());
        // The start is in its pause, so from here the journal receives only the calls that follow
        // it.
        Journal::clear();
        // Starts at 1 because the wizard, finishing by itself, has already asked once: a value of
        // 2 gives one more emit, a value of 1 none.
        for (int i = 1; i < showRequests; ++i)
            emit EnvCheckAgent::instance()->signalShowMainWindow();
        lobby->aboutToShutdown();
        // The index is 6, so the expected list is the last six start calls followed by all ten
        // releases. A release among the start calls would break the comparison.
        const int requests = kEngineStart.indexOf("CoreEngine.requestLoginReady");
        QCOMPARE(engineCalls(), (kEngineStart.mid(requests) + kReleases));
        // The window is deleted by hand because stopLobby would run aboutToShutdown a second time.
        QPointer<MainWindow> window = session()->mainWindowObject();
        delete window.data();
        delete lobby;
        lobby = nullptr;
    }
};

VUN_TEST_MAIN(TestSession)
#include "tst_session.moc"
