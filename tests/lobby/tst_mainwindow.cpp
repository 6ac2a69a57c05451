#include "alertpanel.h"
#include "corekit.h"
#include "enginecore.h"
#include "extensionsystem.h"
#include "fakeclassroommgr.h"
#include "imstackedwidget.h"
#include "journal.h"
#include "lessonengine.h"
#include "logonkit.h"
#include "logonkit/addmeetingdialog.h"
#include "mainwindow.h"
#include "processstarter.h"
#include "reconnectwidget.h"
#include "sharedui.h"
#include "systemtray.h"
#include "testenv.h"
#include "widgetkit.h"
#include "windowaudit.h"

#include <QClipboard>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QtTest>

using VunEngine::CoreEngineControl;

namespace {

// A dialog that will not close, as one asking "save your changes?" would.
class StubbornDialog : public QDialog
{
protected:
    // An ignored close event makes close() fail and leaves the dialog visible.
    void closeEvent(QCloseEvent *event) override { event->ignore(); }
};

// Runs `onClose` when the watched window gets its close event.
class CloseWatcher : public QObject
{
public:
    // Inside the parentheses the name means the parameter, outside them the member of the same
    // name.
    explicit CloseWatcher(std::function<void()> onClose)
        : onClose(std::move(onClose))
    {
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The filter runs before the window handles the event, so the callback sees the state as
        // it is when the close arrives.
        if (event->type() == QEvent::Close)
            onClose();
        // False passes the event on; true would swallow the close.
        return false;
    }

private:
    std::function<void()> onClose;
};

// One recorded launch, filled by the callback given to ProcessStarter.
struct Start
{
    QString program;
    QStringList arguments;
};

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

    ExtensionSystem::PluginManager manager;
    // Registered by address in initTestCase(), so it has to live as long as the test object. Tests
    // set its flags to stage a running lesson and read its exit counter.
    FakeClassRoomMgr classroom;
    QList<Start> starts;
    // The text of each message box in the order asked, so its size is also the number of boxes.
    QStringList boxTexts;
    int boxAnswer = VunMessageBox::Ok;

    // A window as the session manager leaves it after showing it.
    MainWindow *shownWindow()
    {
        // The caller owns the window: it either closes it and waits for it to vanish, or deletes
        // it. closeRules() repeats these steps by hand because it also needs a window that was not
        // shown.
        auto *w = new MainWindow;
        w->checkKickout();
        w->show();
        return w;
    }

private slots:
    void initTestCase()
    {
        WindowAudit::applyClientLooks();
        QStandardPaths::setTestModeEnabled(true);
        ExtensionSystem::PluginManager::addObject(&classroom);
        CoreEngineControl::signIn(CoreEngineControl::demoUser("teacher"));
        ProcessStarter::setStarter([this](const QString &program, const QStringList &args) {
            starts.append({ program, args });
            return true;
        });
        VunMessageBox::setAnswerer([this](VunMessageBox *box) {
            boxTexts << box->text();
            return boxAnswer;
        });
        // A class number found here opens the meeting page's join dialog; it is not the
        // subject of these tests.
        AddMeetingDialog::setAnswerer([](AddMeetingDialog *) { return int(QDialog::Rejected); });
    }

    // Qt Test calls this before every data row. Without it a row that turns on hiding to the tray
    // would change what closing does in the next. It does not restore the answerers, so a test
    // that replaces one has to put it back itself.
    void init()
    {
        starts.clear();
        boxTexts.clear();
        boxAnswer = VunMessageBox::Ok;
        classroom.inClassroom = false;
        classroom.stayOpenOnExit = false;
        classroom.exits = 0;
        VunSettings::instance()->setHideToTrayFlag(false);
        VunCourseAutoLogin::instance()->setUrlString(QString());
        Journal::clear();
    }

    // The frame, its title glyphs and left bar with each page in turn, normal and maximised.
    void windowIsDrawnWhole_data()
    {
        QTest::addColumn<bool>("maximised");
        QTest::newRow("normal") << false;
        QTest::newRow("maximised") << true;
    }
    void windowIsDrawnWhole()
    {
        QFETCH(bool, maximised);
        QPointer<MainWindow> w = shownWindow();
        const auto closer = qScopeGuard([&w] { delete w; });
        QVERIFY(QTest::qWaitForWindowExposed(w));
        if (maximised) {
            QMetaObject::invokeMethod(w, "onMaxClicked");
            QTRY_VERIFY(w->isMaximized());
        }
        // The left bar keeps its 720-pixel minimum height: on a screen whose available height
        // is shorter (this platform's is 600) its bottom buttons lie below the window. That
        // belongs to fitting windows to small screens and is expected here until then.
        const bool shortScreen = w->screen()->availableGeometry().height() < 720 + 8;
        for (const char *module : { "meeting", "cloud", "chat", "contact", "course" }) {
            emit ImSignalObject::instance()->activeSubmodule(QString::fromLatin1(module));
            QVERIFY2(w->findChild<ImStackedWidget *>()->currentWidget()->isVisible(), module);
            QStringList faults = WindowAudit::faults(w);
            const QStringList belowShortScreen = faults.filter(QRegularExpression(
                "^MainWindow/centralwidget/leftBar[^:]*: (lies outside|cut off by its parent)"));
            for (const QString &fault : belowShortScreen)
                faults.removeOne(fault);
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
            if (shortScreen)
                QEXPECT_FAIL("", "left bar taller than this screen", Continue);
            QVERIFY2(belowShortScreen.isEmpty(), qPrintable(belowShortScreen.join('\n')));
        }
    }

    void closeRules_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("force");
        QTest::addColumn<bool>("inClassroom");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("boxes");
        // A window that was not shown yet refuses to close even when forced, and does so without a
        // box.
        QTest::newRow("never shown") << false << false << false << false << 0;
        QTest::newRow("never shown, forced") << false << true << false << false << 0;
        QTest::newRow("shown") << true << false << false << true << 0;
        QTest::newRow("shown, in classroom") << true << false << true << false << 1;
        QTest::newRow("forced, in classroom") << true << true << true << true << 0;
    }

    void closeRules()
    {
        QFETCH(bool, shown);
        QFETCH(bool, force);
        QFETCH(bool, inClassroom);
        QFETCH(bool, accepted);
        QFETCH(int, boxes);
        classroom.inClassroom = inClassroom;
        // A QPointer turns null when the window deletes itself, which is how an accepted close is
        // recognised below.
        QPointer<MainWindow> w = new MainWindow;
        if (shown) {
            w->checkKickout();
            w->show();
        }
        if (force)
            QMetaObject::invokeMethod(w, "onForceClose");
        else
            w->close();
        QCOMPARE(boxTexts.size(), boxes);
        if (boxes)
            QCOMPARE(boxTexts.first(), QStringLiteral("Please exit classroom at first."));
        if (accepted) {
            QTRY_VERIFY(!w);
            // Only a forced close asks the classroom to exit. The unforced row inside a classroom
            // is refused, and the others have no classroom to leave.
            QCOMPARE(classroom.exits, force && inClassroom ? 1 : 0);
        } else {
            QVERIFY(w);
            // A refused close must leave the visibility as it was, be it shown or hidden.
            QCOMPARE(w->isVisible(), shown);
            delete w;
        }
    }

    void moduleRouting_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        QTest::newRow("meeting") << "meeting" << 0;
        QTest::newRow("cloud") << "cloud" << 1;
        QTest::newRow("chat") << "chat" << 2;
        QTest::newRow("contact") << "contact" << 3;
        QTest::newRow("course") << "course" << 4;
        // Unknown names lead to page 0, unlike the left bar, which keeps its checked button for
        // them.
        QTest::newRow("unknown") << "homework" << 0;
        QTest::newRow("wrong case") << "Chat" << 0;
    }

    // Any emitter of the hub's module signal switches the page stack.
    void moduleRouting()
    {
        QFETCH(QString, name);
        QFETCH(int, index);
        QScopedPointer<MainWindow> w(shownWindow());
        // Starts on a different page so that the check cannot pass by chance: course, index 4,
        // starts from (4 + 1) % 5 = 0, and meeting starts from 1.
        w->pageStack()->setCurrentIndex((index + 1) % 5);
        emit ImSignalObject::instance()->activeSubmodule(name);
        QCOMPARE(w->pageStack()->currentIndex(), index);
    }

    void timeChange_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("restarts");
        QTest::addColumn<QStringList>("arguments");
        const QString url = "pelrow://join?classId=42";
        // clang-format off
        //                                       answer                          url                        restarts    arguments
        QTest::newRow("ignore")               << int(VunMessageBox::No)       << url                     << false    << QStringList();
        // Closing the box without a choice counts as ignoring it.
        QTest::newRow("closed")               << int(VunMessageBox::NoButton) << url                     << false    << QStringList();
        QTest::newRow("restart with url")     << int(VunMessageBox::Yes)      << url                     << true     << QStringList { url, "Restart" };
        QTest::newRow("restart without url")  << int(VunMessageBox::Yes)      << QString()               << true     << QStringList();
        // An address with another scheme does not prevent the restart; it is just not passed on.
        QTest::newRow("restart, foreign url") << int(VunMessageBox::Yes)      << "https://example.com/x" << true     << QStringList();
        // clang-format on
    }

    // A restart leaves the classroom, closes without the classroom question and starts the
    // client again with the auto-login address when there is a valid one.
    void timeChange()
    {
        QFETCH(int, answer);
        QFETCH(QString, url);
        QFETCH(bool, restarts);
        QFETCH(QStringList, arguments);
        VunCourseAutoLogin::instance()->setUrlString(url);
        // With a classroom open, an ordinary close would ask to leave it first. The comparison of
        // boxTexts below allows the time question alone, so that second box would fail the test.
        classroom.inClassroom = true;
        QPointer<MainWindow> w = shownWindow();
        QStringList buttonTexts;
        // Replaces the shared answerer to read the button captions as well. It captures locals of
        // this function, so it must not stay installed afterwards.
        VunMessageBox::setAnswerer([&](VunMessageBox *box) {
            boxTexts << box->text();
            // Without a Yes button nothing is recorded, and the comparison of the captions fails
            // instead of the test crashing.
            if (QPushButton *yes = box->button(VunMessageBox::Yes))
                buttonTexts << yes->text() << box->button(VunMessageBox::No)->text();
            return answer;
        });
        w->onSystemTimeChanged();
        QCOMPARE(boxTexts,
                 QStringList { "It is detected that your system time is changed, Quorvel need to "
                               "re-start." });
        QCOMPARE(buttonTexts, (QStringList { "Re-start", "Ignore" }));
        QCOMPARE(starts.size(), restarts ? 1 : 0);
        if (restarts) {
            QCOMPARE(starts.first().program, QCoreApplication::applicationFilePath());
            QCOMPARE(starts.first().arguments, arguments);
            QCOMPARE(classroom.exits, 1);
            // The window is deleted through the event loop, so it may still exist when
            // onSystemTimeChanged() returns.
            QTRY_VERIFY(!w);
        } else {
            QVERIFY(w && w->isVisible());
            QCOMPARE(classroom.exits, 0);
            delete w;
        }
        // Puts back the shared answerer that fills boxTexts and returns boxAnswer.
        initTestCase();
    }

    void hideToTray_data()
    {
        QTest::addColumn<bool>("atStart");
        QTest::addColumn<bool>("later");
        QTest::addColumn<bool>("hides");
        QTest::newRow("off") << false << false << false;
        QTest::newRow("on") << true << true << true;
        QTest::newRow("switched on") << false << true << true;
        QTest::newRow("switched off") << true << false << false;
    }

    // The close button follows the setting at all times: it hides the window or closes it.
    void hideToTray()
    {
        QFETCH(bool, atStart);
        QFETCH(bool, later);
        QFETCH(bool, hides);
        VunSettings::instance()->setHideToTrayFlag(atStart);
        QPointer<MainWindow> w = shownWindow();
        // Changed after the window exists, so a value read once at construction would fail the two
        // "switched" rows.
        VunSettings::instance()->setHideToTrayFlag(later);
        QTest::mouseClick(w->findChild<QPushButton *>("closeButton"), Qt::LeftButton);
        if (hides) {
            // Hiding keeps the window alive, so the test has to delete it.
            QVERIFY(w && !w->isVisible());
            delete w;
        } else {
            QTRY_VERIFY(!w);
        }
    }

    void clipboard_data()
    {
        QTest::addColumn<bool>("detection");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ownFormat");
        QTest::addColumn<QString>("sn");
        const QString invitation = "Join my lesson! Class number: 123 456 789";
        // The spaces between the digit groups are dropped: "123 456 789" is searched as
        // "123456789".
        QTest::newRow("invitation") << true << invitation << false << "123456789";
        QTest::newRow("link") << true << "pelrow://open?sn=987654321" << false << "987654321";
        // Digits alone are not enough; the invitation text or the link has to surround them.
        QTest::newRow("bare number") << true << "123456789" << false << QString();
        // Same text as the first row, but marked as the client's own copy, which must not trigger
        // a search.
        QTest::newRow("copied in the client") << true << invitation << true << QString();
        QTest::newRow("empty") << true << QString() << false << QString();
        QTest::newRow("detection off") << false << invitation << false << QString();
    }

    // A class number found on the clipboard opens the class search once: the clipboard is
    // cleared, so the next activation finds nothing.
    void clipboard()
    {
        QFETCH(bool, detection);
        QFETCH(QString, text);
        QFETCH(bool, ownFormat);
        QFETCH(QString, sn);
        QScopedPointer<MainWindow> w(shownWindow());
        auto *mime = new QMimeData;
        mime->setText(text);
        if (ownFormat)
            mime->setData("Ombrel_Desktop_Format", "1");
        // The clipboard takes ownership of the mime data, so it is not deleted here.
        QGuiApplication::clipboard()->setMimeData(mime);
        QSignalSpy search(ImSignalObject::instance(), &ImSignalObject::menuSearchOpenClass);
        // Detection is off in a new window until this call; the last row leaves it out.
        if (detection)
            w->enableClassSnDetection();
        w->detectionPublicCoureseCommand();
        if (sn.isEmpty()) {
            QCOMPARE(search.size(), 0);
            // Text that is not used must stay on the clipboard for the user.
            QCOMPARE(QGuiApplication::clipboard()->text(), text);
        } else {
            QCOMPARE(search.size(), 1);
            QCOMPARE(search.first(), (QVariantList { sn, false }));
            QVERIFY(QGuiApplication::clipboard()->text().isEmpty());
        }
    }

    // Coming back to the client with an invitation on the clipboard opens the meeting
    // number dialog, but not inside Qt's delivery of the activation: the window may go while
    // the dialog runs (a kick-out, a restart) and Qt must not go on with a window that is gone.
    void clipboardDialogOutlivesTheWindow()
    {
        QPointer<MainWindow> w = shownWindow();
        QVERIFY(QTest::qWaitForWindowExposed(w.data()));
        // Removes what earlier rows left behind before detection is on, so that only the
        // invitation set below can open the dialog.
        QGuiApplication::clipboard()->clear();
        w->enableClassSnDetection();
        // A second active window makes the later activateWindow() a real change of activation for
        // the main window.
        QWidget elsewhere;
        elsewhere.show();
        elsewhere.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
        QGuiApplication::clipboard()->setText("Join my lesson! Class number: 123 456 789");
        int asked = 0;
        AddMeetingDialog::setAnswerer([&](AddMeetingDialog *) {
            ++asked;
            // Stands for a kick-out or restart while the dialog is open: the window dies inside
            // its own call, and the code after the dialog must not touch it.
            delete w.data();
            return int(QDialog::Rejected);
        });
        w->activateWindow();
        QTRY_COMPARE(asked, 1);
        QVERIFY(!w);
        // Gives events still queued for the deleted window's activation time to run.
        QTest::qWait(50);
        // The answerer above captures locals, so the plain one is installed again before
        // returning.
        AddMeetingDialog::setAnswerer([](AddMeetingDialog *) { return int(QDialog::Rejected); });
    }

    // The open dialog closes at once, the box follows 50 ms later, and the window closes
    // even though the classroom still reports itself open after being asked to exit.
    void kickoutClosesModalWindowsFirst()
    {
        // Makes an ordinary close hide the window only, so the test also shows that a kick-out
        // closes it regardless of the setting.
        VunSettings::instance()->setHideToTrayFlag(true);
        classroom.inClassroom = true;
        classroom.stayOpenOnExit = true;
        QPointer<MainWindow> w = shownWindow();
        SystemTray *tray = w->trayIcon();
        QVERIFY(tray->isVisible());
        // Starts as true so that the last check fails if no close event arrives at all.
        bool trayShownAtClose = true;
        CloseWatcher watcher([&] { trayShownAtClose = tray->isVisible(); });
        w->installEventFilter(&watcher);
        QDialog dialog;
        dialog.setModal(true);
        dialog.show();
        QCOMPARE(QApplication::activeModalWidget(), &dialog);
        w->slotKickout();
        QVERIFY(!dialog.isVisible());
        // The box must not appear within the call itself; QTRY_COMPARE then runs the event loop
        // until the delay has passed.
        QVERIFY(boxTexts.isEmpty());
        QTRY_COMPARE(boxTexts,
                     QStringList { "This account has been logged in other place, you "
                                   "have been kicked out." });
        // One request to exit, with no repeat although the classroom still reports itself open.
        QCOMPARE(classroom.exits, 1);
        QTRY_VERIFY(!w);
        // Hidden to the tray, the client leaves no tray icon behind the closed window.
        QVERIFY(!trayShownAtClose);
    }

    // A modal window that refuses to close does not hold the kick-out back.
    void kickoutPastStubbornDialog()
    {
        QPointer<MainWindow> w = shownWindow();
        StubbornDialog dialog;
        dialog.setModal(true);
        dialog.show();
        w->slotKickout();
        // Checked without waiting: when the dialog stays open, the box comes within the call
        // instead of after the delay.
        QCOMPARE(boxTexts.size(), 1);
        QTRY_VERIFY(!w);
    }

    void delayedActionsEndWithTheWindow_data()
    {
        QTest::addColumn<bool>("kickout");
        // Milliseconds until the action would run. The test waits 100 longer, 150 and 600 in all,
        // so a longer delay in the client has to be entered here too, or the test ends before the
        // action is due.
        QTest::addColumn<int>("delay");
        QTest::newRow("kick-out after a closed dialog") << true << 50;
        QTest::newRow("public lesson invitation") << false << 500;
    }

    void delayedActionsEndWithTheWindow()
    {
        QFETCH(bool, kickout);
        QFETCH(int, delay);
        MainWindow *w = shownWindow();
        QDialog dialog;
        // The dialog is needed for the kick-out to take its delayed path; it closes willingly, so
        // the box is still pending when the window is deleted.
        if (kickout) {
            dialog.setModal(true);
            dialog.show();
            w->slotKickout();
        } else {
            VunEngine::LessonInfo lesson;
            lesson.invitable = true;
            emit VunEngine::CourseEngine::instance()->signalCreatePublicLessonOk(1, 2, lesson);
        }
        delete w;
        QTest::qWait(delay + 100);
        QVERIFY(boxTexts.isEmpty());
        // init() clears the journal, so an entry found here can only come from this row.
        QVERIFY(!Journal::contains("MeetingJoinDialog.create"));
    }

    // The settings, update, about and notice-centre windows have the main window as their
    // one owner: they go with it at once, not in an event loop turn that may never come.
    void ownWindowsGoWithTheWindow()
    {
        // Top-level widgets left from elsewhere are excluded by comparing with this list.
        const QList<QWidget *> before = QApplication::topLevelWidgets();
        MainWindow *w = shownWindow();
        for (const char *slot : { "systemSettings", "quorvelUpdate", "aboutQuorvel" })
            QVERIFY(QMetaObject::invokeMethod(w, slot));
        w->noticeCenterWindow()->show();
        QList<QPointer<QWidget>> own;
        const QList<QWidget *> after = QApplication::topLevelWidgets();
        for (QWidget *window : after) {
            // Windows with a parent are left out, as Qt deletes those along with it.
            if (window != w && !before.contains(window) && !window->parentWidget())
                own << window;
        }
        // Three from the slots and the notice centre. The count also keeps the loop below from
        // passing on an empty list.
        QCOMPARE(own.size(), 4);
        delete w;
        // No event loop runs between the deletion and this check, so a deleteLater() would be too
        // late.
        for (const QPointer<QWidget> &window : qAsConst(own))
            QVERIFY(!window);
    }

    void closingOtherWindows_data()
    {
        QTest::addColumn<bool>("closeMain");
        QTest::addColumn<int>("exitCode");
        // Code 7 comes from the fallback timer and means that the loop was still running after 300
        // ms; 0 means that the main window's close ended it.
        QTest::newRow("another window, main hidden to tray") << false << 7;
        QTest::newRow("the main window") << true << 0;
    }

    // Only the main window's close ends the client's event loop.
    void closingOtherWindows()
    {
        QFETCH(bool, closeMain);
        QFETCH(int, exitCode);
        VunSettings::instance()->setHideToTrayFlag(true);
        QPointer<MainWindow> w = shownWindow();
        auto *other = new QWidget;
        other->setAttribute(Qt::WA_DeleteOnClose);
        other->show();
        // Queued first so that the closing happens inside exec(). With the main window hidden,
        // closing the other one leaves no visible window, which must not end the loop.
        QTimer::singleShot(0, [&] {
            w->findChild<QPushButton *>("closeButton")->click(); // hides to the tray
            other->close();
            if (closeMain)
                QMetaObject::invokeMethod(w, "onForceClose");
        });
        QTimer::singleShot(300, [] { QCoreApplication::exit(7); });
        QCOMPARE(QCoreApplication::exec(), exitCode);
        // Deletes the window that is merely hidden; if it has already gone, the pointer is null
        // and this does nothing.
        delete w;
    }

    void reconnectBanner_data()
    {
        QTest::addColumn<int>("top");
        QTest::addColumn<bool>("maximised");
        QTest::addColumn<QString>("place");
        QTest::newRow("room above") << 300 << false << "above";
        QTest::newRow("at the top of the screen") << 0 << false << "below";
        QTest::newRow("maximised") << 0 << true << "inside";
    }

    // Above the window; below it when there is no room above; inside its bottom edge
    // when the window fills the screen.
    void reconnectBanner()
    {
        QFETCH(int, top);
        QFETCH(bool, maximised);
        QFETCH(QString, place);
        QScopedPointer<MainWindow> w(shownWindow());
        emit VunEngine::CoreEngine::instance()->signalBasicBreakdown();
        // The banner is visible before the window moves, so the checks below cover its following
        // the window and not just its first placement.
        QTRY_VERIFY(w->reconnectBanner()->isVisible());
        w->move(100, top);
        if (maximised) {
            // The test screen (800 x 600) is smaller than the window's least size.
            w->setMinimumSize(400, 300);
            w->resize(600, 400);
            QVERIFY(QMetaObject::invokeMethod(w.data(), "onMaxClicked"));
            QVERIFY(w->isMaximized());
            QTRY_COMPARE(w->geometry(), w->screen()->availableGeometry());
        }
        const QRect g = w->geometry();
        const QWidget *banner = w->reconnectBanner();
        // Centred on the window: at x 100 and 1000 wide, a banner of 300 starts at 100 + 350 =
        // 450.
        QCOMPARE(banner->x(), g.x() + (g.width() - banner->width()) / 2);
        // For a window filling y 0 to 599, a banner 40 high belongs at 600 - 4 - 40 = 556, 4
        // pixels clear of the bottom edge. The other two places touch the window without a gap.
        const int y = place == "above" ? g.y() - banner->height()
            : place == "below"         ? g.y() + g.height()
                                       : g.y() + g.height() - 4 - banner->height();
        QTRY_COMPARE(banner->y(), y);
        emit VunEngine::CoreEngine::instance()->signalBasicReconnected();
        QTRY_VERIFY(!w->reconnectBanner()->isVisible());
    }
};

VUN_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
