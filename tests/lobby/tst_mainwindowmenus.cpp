#include "alertengine.h"
#include "alertpanel.h"
#include "corekit.h"
#include "enginecore.h"
#include "extensionsystem.h"
#include "fakeclassroommgr.h"
#include "journal.h"
#include "leftbar.h"
#include "leftsettingmenu.h"
#include "mainwindow.h"
#include "pages/checkupdatewidget.h"
#include "pages/componydefsettingdialog.h"
#include "pages/financecenterwidget.h"
#include "pages/openregisterinstitutionpage.h"
#include "peopleengine/orgchartmanager.h"
#include "platform.h"
#include "processstarter.h"
#include "profilepanel.h"
#include "sharedui.h"
#include "systemtray.h"
#include "testenv.h"
#include "widgetkit.h"

#include <QAction>
#include <QDesktopServices>
#include <QMutex>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <functional>
#include <thread>

using Platform::TaskbarEdge;
using VunEngine::CoreEngine;
using VunEngine::CoreEngineControl;
using VunEngine::OrgChartManager;

// QTest::addColumn and QFETCH can carry these two types in a data table once the meta-type system
// knows them.
Q_DECLARE_METATYPE(Platform::TaskbarEdge)
Q_DECLARE_METATYPE(QSystemTrayIcon::ActivationReason)

namespace {

// The browser: called by QDesktopServices on whatever thread opens the address.
class UrlHandler : public QObject
{
    Q_OBJECT

public:
    struct Call
    {
        QUrl url;
        // Kept for comparison with the test's own thread and not dereferenced here, since a pool
        // thread may have ended by the time it is read.
        QThread *thread;
    };

    // Returns a copy made under the lock, so the test can walk it while another thread appends.
    QList<Call> calls() const
    {
        QMutexLocker lock(&mutex);
        return list;
    }

    // While held, each call waits inside the handler until release().
    void hold() { held = true; }
    // True once a held call is inside handle(). It uses up one entry and gives up after 5 seconds.
    bool waitForEntry() { return entered.tryAcquire(1, 5000); }
    void release()
    {
        // Cleared before the permit is given, so a call that arrives from now on passes straight
        // through. The single permit lets one waiting call go on.
        held = false;
        proceed.release();
    }

public slots:
    void handle(const QUrl &url)
    {
        if (held) {
            entered.release();
            proceed.acquire();
        }
        // Locked after the wait, so calls() still works while a call is held. A held address is
        // recorded when it is let go, not when it arrives; windowWaitsForTheBrowserJob() counts on
        // that.
        QMutexLocker lock(&mutex);
        list.append({ url, QThread::currentThread() });
    }

private:
    // Mutable because calls() is const and still has to lock it.
    mutable QMutex mutex;
    QList<Call> list;
    // Set on the test's thread and read on the thread that opens the address, hence atomic.
    std::atomic<bool> held { false };
    QSemaphore entered;
    QSemaphore proceed;
};

// What a menu showed while it was open.
struct MenuSeen
{
    // Stays false when no pop-up with a LeftSettingMenu was found; the other fields then keep
    // their defaults, so tests check this one first.
    bool opened = false;
    QStringList entries; // "-" for a separator
    // Texts of the actions whose data is "RedDot", in menu order.
    QStringList redDots;
    QPoint popupPos;
    QRect popupGeometry;
    QSize menuSize;
    bool gone = false; // the pop-up window was deleted after the slot returned
};

std::shared_ptr<Org::SchoolInfo> school(quint64 id, int type, int kind)
{
    auto info = std::make_shared<Org::SchoolInfo>();
    info->id = id;
    info->name = QStringLiteral("School %1").arg(id);
    info->type = type;
    info->kind = kind;
    return info;
}

// "k1t2,k0t3,null": records of the given kind and type (ids 1, 2, ...), null records.
OrgChartManager::SchoolList schools(const QString &text)
{
    OrgChartManager::SchoolList list;
    // The increment comes before the use, so the first record is 70001. A null record takes no
    // number: "null,k1t1" gives a null and then 70001.
    quint64 id = 70000;
    // Skipping empty parts makes "" an empty list; otherwise it would hold one record of kind 0
    // and type 0.
    for (const QString &item : text.split(',', Qt::SkipEmptyParts)) {
        if (item == "null") {
            list.push_back(nullptr);
            continue;
        }
        // The kind is the single digit at index 1 and the type is everything from index 3: "k1t2"
        // gives kind 1 and type 2. A kind of two digits would shift the type out of place.
        const int kind = item.mid(1, 1).toInt();
        const int type = item.mid(3).toInt();
        list.push_back(school(++id, type, kind));
    }
    return list;
}

// markSettingsRead(true) marks these keys as read and then checks that nothing is left unread, so
// the list has to cover each key that NewFeatureTips counts under "settings".
const QStringList settingsSections { "general", "hotkeys", "file", "advanced", "repair" };

} // namespace

class TestMainWindowMenus : public QObject
{
    Q_OBJECT

    ExtensionSystem::PluginManager manager;
    FakeClassRoomMgr classroom;
    UrlHandler browser;
    QStringList boxTexts;
    // Returned for each message box. A test sets it before the action that asks; init() puts Ok
    // back.
    int boxAnswer = VunMessageBox::Ok;
    // Runs inside the process starter, so a test can look at the state at the very moment the new
    // client would start.
    std::function<void()> onStart;
    QList<QStringList> starts; // program, then the arguments

    // Makes a new window on each call, and the caller owns it.
    MainWindow *shownWindow()
    {
        auto *w = new MainWindow;
        w->checkKickout();
        w->show();
        return w;
    }

    // Runs `slot` of `w`, which opens a menu, and reads the menu while it is open; `act`
    // then ends it (by default the menu is hidden, as a click outside it would).
    MenuSeen openMenu(MainWindow *w, const char *slot,
                      std::function<void(LeftSettingMenu *)> act = {})
    {
        MenuSeen seen;
        // Clears itself when the pop-up is deleted, which is how the end of this method learns
        // that the window is gone.
        QPointer<QWidget> popup;
        // Queued before the slot is invoked: the slot returns only after the menu has hidden, so
        // the reading has to happen from within the menu's own event loop.
        QTimer::singleShot(0, [&] {
            popup = QApplication::activePopupWidget();
            LeftSettingMenu *menu = popup ? popup->findChild<LeftSettingMenu *>() : nullptr;
            if (!menu)
                return;
            seen.opened = true;
            // Lists the actions in the order they became children of the menu, which the tests
            // compare entry by entry.
            for (QAction *action : menu->findChildren<QAction *>()) {
                seen.entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
                if (action->data().toString() == "RedDot")
                    seen.redDots << action->text();
            }
            // Position and size are read before `act` runs, because that may hide the menu.
            seen.popupPos = popup->pos();
            seen.popupGeometry = popup->geometry();
            seen.menuSize = menu->size();
            if (act)
                act(menu);
            else
                menu->hide();
        });
        // Invoked by name on the window's own thread, so the call is direct and comes back when
        // the slot does.
        QMetaObject::invokeMethod(w, slot);
        // The slot returned: the menu has hidden and goes with its pop-up window.
        seen.gone = QTest::qWaitFor([&] { return !popup; }, 2000);
        return seen;
    }

    // Releases the mouse on the entry `text`, as a user choosing it does.
    static void choose(LeftSettingMenu *menu, const QString &text)
    {
        // Walks down pixel by pixel at x = 30. The first hit is the entry's top row, so releasing
        // 10 pixels lower lands inside it: an entry starting at y = 60 is released at y = 70.
        for (int y = 0; y < menu->height(); ++y) {
            QAction *action = menu->actionAt(QPoint(30, y));
            if (action && action->text() == text) {
                QTest::mouseRelease(menu, Qt::LeftButton, {}, QPoint(30, y + 10));
                return;
            }
        }
        QFAIL(qPrintable("no entry " + text));
    }

    static void markSettingsRead(bool read)
    {
        NewFeatureTips *tips = NewFeatureTips::instance();
        // Starts from nothing read, whatever an earlier test marked.
        tips->reset("settings");
        if (read) {
            for (const QString &key : settingsSections)
                tips->setHaveRead("settings", key);
        }
        // A failure here ends this helper only; the calling test goes on but is still reported as
        // failed.
        QCOMPARE(tips->isHaveReadFinish("settings"), read);
    }

    // Finds hidden windows too, which lets a test reach a window before it is first shown. The
    // cast also accepts classes derived from T.
    template<typename T> static QList<T *> topLevels()
    {
        QList<T *> list;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *t = qobject_cast<T *>(widget))
                list << t;
        }
        return list;
    }

private slots:
    void initTestCase()
    {
        ExtensionSystem::PluginManager::addObject(&classroom);
        CoreEngineControl::signIn(CoreEngineControl::demoUser("teacher"));
        // The box's text is recorded before the answer is given, so a test can check the question
        // as well as what follows from it.
        VunMessageBox::setAnswerer([this](VunMessageBox *box) {
            boxTexts << box->text();
            return boxAnswer;
        });
        ProcessStarter::setStarter([this](const QString &program, const QStringList &args) {
            // The program comes first, so a start without arguments is a list of one string.
            // Nothing is launched, yet the caller is told that it worked.
            starts << (QStringList { program } + args);
            if (onStart)
                onStart();
            return true;
        });
        // The handler is found by the name "handle", so renaming that slot needs a change here as
        // well. Addresses with other schemes do not reach it.
        QDesktopServices::setUrlHandler("https", &browser, "handle");
    }

    // The registration is global while browser is a member of this object, so it is taken back
    // before the object goes.
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler("https"); }

    void init()
    {
        boxTexts.clear();
        boxAnswer = VunMessageBox::Ok;
        starts.clear();
        // The function set by switchAccount() refers to that test's local variables and must not
        // outlive it.
        onStart = nullptr;
        classroom.inClassroom = false;
        classroom.exits = 0;
        // The default account has 70001 (kind 0, type 1) and 70002 (kind 1, type 2), so it belongs
        // to an institution but has no record of type 3.
        OrgChartManager::instance()->setSchoolInfos(schools("k0t1,k1t2"));
        CoreEngine::instance()->setHaveNewVersionFlag(false);
        Platform::simulateTaskbar(TaskbarEdge::Unknown);
        Journal::clear();
    }

    void settingsMenu_data()
    {
        QTest::addColumn<QString>("institutions");
        QTest::addColumn<bool>("newVersion");
        QTest::addColumn<bool>("settingsRead");
        QTest::addColumn<QString>("institutionEntry");
        QTest::addColumn<QStringList>("redDots");
        const QString change = "Change to institution";
        const QString mine = "My Institution";
        // clang-format off
        //                                        institutions   newVersion  settingsRead  institutionEntry  redDots
        QTest::newRow("none, all seen")          << ""          << false    << true       << change          << QStringList();
        // The second record has kind 1, and that is enough for "My Institution".
        QTest::newRow("added to an enterprise")  << "k0t1,k1t2" << true     << true       << mine            << QStringList { "Check Update" };
        // Kind 0, but type 3 counts by itself.
        QTest::newRow("own enterprise account")  << "k0t3"      << false    << false      << mine            << QStringList { "System Settings" };
        // Neither kind 1 nor type 3, so the entry offers a change. The dots are expected in menu
        // order, settings before update.
        QTest::newRow("personal only, both new") << "k0t1"      << true     << false      << change          << QStringList { "System Settings", "Check Update" };
        // clang-format on
    }

    // The eight entries and the separator in their order, the institution entry by the
    // account's institutions, and the red dots of unseen settings and a new version.
    void settingsMenu()
    {
        QFETCH(QString, institutions);
        QFETCH(bool, newVersion);
        QFETCH(bool, settingsRead);
        QFETCH(QString, institutionEntry);
        QFETCH(QStringList, redDots);
        // The account, the flag and the read marks are set before the window exists, so the result
        // does not depend on whether they are read at construction or when the menu opens.
        OrgChartManager::instance()->setSchoolInfos(schools(institutions));
        CoreEngine::instance()->setHaveNewVersionFlag(newVersion);
        markSettingsRead(settingsRead);
        QScopedPointer<MainWindow> w(shownWindow());

        const MenuSeen seen = openMenu(w.data(), "onSettingButtonClicked");
        QVERIFY(seen.opened);
        QVERIFY(seen.gone);
        QCOMPARE(
            seen.entries,
            (QStringList { "System Settings", "Check Update", "Help Center", "About Software", "-",
                           institutionEntry, "Finance Center", "Switch Account", "Exit" }));
        QCOMPARE(seen.redDots, redDots);
        // Above the settings button, 20 pixels to its left.
        QPushButton *button = w->leftColumn()->settingButton();
        QCOMPARE(seen.popupPos, button->mapToGlobal(QPoint(-20, -seen.menuSize.height() - 10)));
    }

    // The engine's flag is cleared before the update window shows.
    void checkUpdateClearsTheFlagFirst()
    {
        CoreEngine::instance()->setHaveNewVersionFlag(true);
        QScopedPointer<MainWindow> w(shownWindow());
        // The update window already exists, hidden, before the entry is chosen, so the watcher can
        // be in place when it shows.
        const QList<CheckUpdateWidget *> windows = topLevels<CheckUpdateWidget>();
        QCOMPARE(windows.size(), 1);
        QList<bool> flagAtShow;
        struct ShowWatcher : QObject
        {
            QList<bool> *flags;
            bool eventFilter(QObject *, QEvent *event) override
            {
                if (event->type() == QEvent::Show)
                    *flags << CoreEngine::instance()->getHaveNewVersionFlag();
                // Lets the event go on to the window, which still has to show.
                return false;
            }
        } watcher;
        watcher.flags = &flagAtShow;
        windows.first()->installEventFilter(&watcher);

        openMenu(w.data(), "onSettingButtonClicked",
                 [](LeftSettingMenu *menu) { choose(menu, "Check Update"); });
        // One false means that the window was shown once and the flag was already down. Clearing
        // the flag after showing would give true.
        QCOMPARE(flagAtShow, QList<bool> { false });
        QVERIFY(windows.first()->isVisible());
        windows.first()->removeEventFilter(&watcher);
    }

    void trayMenu()
    {
        markSettingsRead(false);
        QScopedPointer<MainWindow> w(shownWindow());
        // An icon place that is not empty keeps the menu from falling back to the cursor.
        w->trayIcon()->setReportedGeometry(QRect(700, 570, 22, 22));
        const MenuSeen seen = openMenu(w.data(), "sysTrayMenuShow");
        QVERIFY(seen.opened);
        QVERIFY(seen.gone);
        QCOMPARE(seen.entries, (QStringList { "System Settings", "About Software", "Exit" }));
        // The new-version dot has no place here, as this menu has no update entry.
        QCOMPARE(seen.redDots, QStringList { "System Settings" });
    }

    void trayMenuPlacement_data()
    {
        QTest::addColumn<TaskbarEdge>("edge");
        QTest::addColumn<QRect>("icon");
        QTest::addColumn<int>("widths");
        QTest::addColumn<int>("heights");
        QTest::addColumn<QPoint>("shift");
        // Expected: the icon's top left corner + widths x the menu's width + heights x the
        // menu's height + shift.
        // clang-format off
        //                   edge                  icon                      widths  heights  shift
        QTest::newRow("left")    << TaskbarEdge::Left    << QRect(4, 300, 22, 22)   << 0  << -1 << QPoint(0, 0);
        QTest::newRow("top")     << TaskbarEdge::Top     << QRect(600, 4, 22, 22)   << 0  << 0  << QPoint(0, 10);
        QTest::newRow("right")   << TaskbarEdge::Right   << QRect(774, 300, 22, 22) << -1 << -1 << QPoint(0, 0);
        QTest::newRow("bottom")  << TaskbarEdge::Bottom  << QRect(600, 560, 22, 22) << 0  << -1 << QPoint(0, 5);
        QTest::newRow("unknown") << TaskbarEdge::Unknown << QRect(600, 300, 22, 22) << 0  << 0  << QPoint(0, 0);
        // clang-format on
    }

    // Placed from the task bar's edge and the icon's place.
    void trayMenuPlacement()
    {
        QFETCH(TaskbarEdge, edge);
        QFETCH(QRect, icon);
        QFETCH(int, widths);
        QFETCH(int, heights);
        QFETCH(QPoint, shift);
        Platform::simulateTaskbar(edge, QRect(0, 0, 800, 30));
        QScopedPointer<MainWindow> w(shownWindow());
        w->trayIcon()->setReportedGeometry(icon);
        const MenuSeen seen = openMenu(w.data(), "sysTrayMenuShow");
        QVERIFY(seen.opened);
        QVERIFY(seen.gone);
        QCOMPARE(seen.popupPos,
                 icon.topLeft()
                     + QPoint(widths * seen.menuSize.width(), heights * seen.menuSize.height())
                     + shift);
    }

    void trayMenuStaysOnScreen_data()
    {
        QTest::addColumn<TaskbarEdge>("edge");
        QTest::addColumn<QRect>("icon");
        QTest::addColumn<QPoint>("cursor");
        // clang-format off
        //                                          edge                    icon                       cursor
        QTest::newRow("icon at the right end")   << TaskbarEdge::Bottom  << QRect(778, 574, 22, 22) << QPoint(1, 1);
        QTest::newRow("icon at the top end")     << TaskbarEdge::Left    << QRect(0, 0, 22, 22)     << QPoint(1, 1);
        QTest::newRow("no icon, lower right")    << TaskbarEdge::Bottom  << QRect()                 << QPoint(795, 595);
        QTest::newRow("no icon, upper left")     << TaskbarEdge::Left    << QRect()                 << QPoint(3, 3);
        QTest::newRow("no icon, upper right")    << TaskbarEdge::Right   << QRect()                 << QPoint(790, 2);
        QTest::newRow("no edge, icon")           << TaskbarEdge::Unknown << QRect(400, 300, 22, 22) << QPoint(1, 1);
        QTest::newRow("no edge, icon lower end") << TaskbarEdge::Unknown << QRect(778, 574, 22, 22) << QPoint(1, 1);
        QTest::newRow("no edge, no icon")        << TaskbarEdge::Unknown << QRect()                 << QPoint(400, 300);
        // clang-format on
    }

    // The menu never runs off the screen; where the tray host tells no icon place, it opens
    // where the user clicked.
    void trayMenuStaysOnScreen()
    {
        QFETCH(TaskbarEdge, edge);
        QFETCH(QRect, icon);
        QFETCH(QPoint, cursor);
        Platform::simulateTaskbar(edge, QRect(0, 0, 800, 30));
        QScopedPointer<MainWindow> w(shownWindow());
        w->trayIcon()->setReportedGeometry(icon);
        // Makes sure the tray icon passes the empty rectangle on, since the choice of anchor below
        // rests on it.
        QCOMPARE(w->trayIcon()->iconGeometry().isEmpty(), icon.isEmpty());
        QCursor::setPos(cursor);
        // A platform may ignore the request to move the cursor, and the expected place would then
        // be wrong.
        QCOMPARE(QCursor::pos(), cursor);
        const MenuSeen seen = openMenu(w.data(), "sysTrayMenuShow");
        QVERIFY(seen.opened);
        QVERIFY(seen.gone);
        const QPoint anchor = icon.isEmpty() ? cursor : icon.topLeft();
        const QRect screen = QGuiApplication::screenAt(anchor)->availableGeometry();
        QVERIFY2(screen.contains(seen.popupGeometry),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(seen.popupGeometry.x())
                                .arg(seen.popupGeometry.y())
                                .arg(seen.popupGeometry.width())
                                .arg(seen.popupGeometry.height())));
        // Being on the screen is not enough: the menu must also cover the icon's corner or the
        // clicked point. Points on the rectangle's edge count as inside.
        QVERIFY(seen.popupGeometry.contains(anchor));
    }

    void trayActivation_data()
    {
        QTest::addColumn<QSystemTrayIcon::ActivationReason>("reason");
        QTest::addColumn<bool>("menu");
        QTest::addColumn<bool>("shows");
        // clang-format off
        //                                  reason                            menu     shows
        QTest::newRow("context")      << QSystemTrayIcon::Context      << true  << false;
        QTest::newRow("trigger")      << QSystemTrayIcon::Trigger      << false << true;
        QTest::newRow("double click") << QSystemTrayIcon::DoubleClick  << false << true;
        QTest::newRow("middle click") << QSystemTrayIcon::MiddleClick  << false << false;
        QTest::newRow("unknown")      << QSystemTrayIcon::Unknown      << false << false;
        // clang-format on
    }

    // The context click opens the tray menu; a click or double click shows the window and
    // opens what is unread.
    void trayActivation()
    {
        QFETCH(QSystemTrayIcon::ActivationReason, reason);
        QFETCH(bool, menu);
        QFETCH(bool, shows);
        // With unread notices, showing the window should also open the notice centre, which is
        // checked below.
        VunEngine::NoticeEngine::instance()->setUnreadNoticeCount(2);
        QScopedPointer<MainWindow> w(shownWindow());
        // Hidden first, so that a visible window afterwards is the work of the activation.
        w->hide();
        MenuSeen seen;
        QTimer::singleShot(0, [&] {
            if (QWidget *popup = QApplication::activePopupWidget()) {
                seen.opened = popup->findChild<LeftSettingMenu *>() != nullptr;
                // Closing the pop-up ends the menu's event loop and lets iconIsActived() return.
                popup->close();
            }
        });
        w->iconIsActived(reason);
        QCOMPARE(seen.opened, menu);
        QCOMPARE(w->isVisible(), shows);
        QCOMPARE(w->noticeCenterWindow()->isVisible(), shows);
        w->noticeCenterWindow()->hide();
        // init() does not reset this count, so it is put back here for the tests that follow.
        VunEngine::NoticeEngine::instance()->setUnreadNoticeCount(0);
    }

    void hasNoInstitution_data()
    {
        // Across the rows, a record counts as an institution when its kind is 1 or its type is 3.
        QTest::addColumn<QString>("institutions");
        QTest::addColumn<bool>("none");
        // clang-format off
        //                                        institutions         none
        QTest::newRow("empty list")              << ""                << true;
        QTest::newRow("kind 1 first")            << "k1t2,k0t1"       << false;
        // The match is the third record, so the whole list has to be searched. Kind 2 does not
        // count.
        QTest::newRow("type 3 later")            << "k0t1,k2t2,k0t3"  << false;
        QTest::newRow("neither")                 << "k0t1,k2t2,k0t0"  << true;
        QTest::newRow("a null record")           << "null"            << true;
        // A null record is passed over and does not end the search.
        QTest::newRow("null before an entry")    << "null,k1t1"       << false;
        // clang-format on
    }

    void hasNoInstitution()
    {
        QFETCH(QString, institutions);
        QFETCH(bool, none);
        OrgChartManager::instance()->setSchoolInfos(schools(institutions));
        QScopedPointer<MainWindow> w(shownWindow());
        QCOMPARE(w->hasNoInstitution(), none);
    }

    // An institution's owner gets the finance page in the browser, opened on a pool thread.
    void financeForAnOwner()
    {
        const quint64 uid = CoreEngine::instance()->getUid();
        // The owner is recognised by a record of type 3 with the user's own id. The null in front
        // has to be skipped to reach it.
        OrgChartManager::instance()->setSchoolInfos({ nullptr, school(uid, 3, 0) });
        QScopedPointer<MainWindow> w(shownWindow());
        const int before = browser.calls().size();
        QVERIFY(QMetaObject::invokeMethod(w.data(), "myMoney"));
        // The address is opened on another thread, so it may arrive after the slot has returned.
        QTRY_COMPARE(browser.calls().size(), before + 1);
        const UrlHandler::Call call = browser.calls().last();
        QCOMPARE(call.url, QUrl(VunUtils::genQuorvelUrl(2)));
        QCOMPARE(call.url.scheme(), QStringLiteral("https"));
        QVERIFY(call.thread != QThread::currentThread());
        // The owner's way must not create the finance window, not even a hidden one.
        QVERIFY(!w->financeCenterWindow());
        QVERIFY(topLevels<FinanceCenterWidget>().isEmpty());
    }

    // Anyone else gets the finance window, a new one each time.
    void financeWindowForOthers()
    {
        QScopedPointer<MainWindow> w(shownWindow());
        const int before = browser.calls().size();
        QVERIFY(QMetaObject::invokeMethod(w.data(), "myMoney"));
        QPointer<FinanceCenterWidget> first
            = qobject_cast<FinanceCenterWidget *>(w->financeCenterWindow());
        QVERIFY(first);
        QVERIFY(first->isVisible());
        QVERIFY(QMetaObject::invokeMethod(w.data(), "myMoney"));
        QVERIFY(!first);
        QPointer<FinanceCenterWidget> second
            = qobject_cast<FinanceCenterWidget *>(w->financeCenterWindow());
        QVERIFY(second);
        QVERIFY(second->isVisible());
        QCOMPARE(topLevels<FinanceCenterWidget>().size(), 1);
        QCOMPARE(browser.calls().size(), before);
        w.reset();
        QVERIFY(!second);
    }

    // Opened for the first time, each window of the menus lies over the main window's centre
    // (kept inside the screen's free area), not where the window system puts a window
    // nobody placed: the screen's corner, with no window manager. Moved since, it stays.
    void windowsOpenOverTheMainWindow_data()
    {
        QTest::addColumn<QByteArray>("slot");
        QTest::addColumn<QByteArray>("window");
        QTest::newRow("settings") << QByteArray("systemSettings") << QByteArray("SettingsWidget");
        QTest::newRow("update check")
            << QByteArray("quorvelUpdate") << QByteArray("CheckUpdateWidget");
        QTest::newRow("about") << QByteArray("aboutQuorvel") << QByteArray("AboutWidget");
        QTest::newRow("notice centre")
            << QByteArray("onNoticeCenterButtonClicked") << QByteArray("NoticeCenterWidget");
    }

    void windowsOpenOverTheMainWindow()
    {
        QFETCH(QByteArray, slot);
        QFETCH(QByteArray, window);
        QScopedPointer<MainWindow> w(shownWindow());
        const QRect area = w->screen()->availableGeometry();
        // The main window's centre off the screen's centre, so that the corner and the
        // screen's centre are both wrong.
        const QPoint centre = area.center() + QPoint(23, 17);
        w->move(centre - w->rect().center());
        QCOMPARE(w->geometry().center(), centre);
        auto shown = [&]() -> QWidget * {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (widget->isVisible() && widget->inherits(window.constData()))
                    return widget;
            }
            return nullptr;
        };
        QVERIFY(QMetaObject::invokeMethod(w.data(), slot.constData()));
        QPointer<QWidget> opened = shown();
        QVERIFY(opened);
        // With its frame, where the window system draws one (a few pixels).
        const QRect placed = opened->frameGeometry();
        const QString seen = QStringLiteral("%1,%2 %3x%4")
                                 .arg(placed.x())
                                 .arg(placed.y())
                                 .arg(placed.width())
                                 .arg(placed.height());
        // Along each side where it fits with room to spare, its centre is the main window's;
        // where it does not fit, its top left corner is the area's.
        if (placed.width() + 2 * 23 < area.width())
            QVERIFY2(qAbs(placed.center().x() - centre.x()) <= 4, qPrintable(seen));
        else
            QVERIFY2(placed.left() == area.left(), qPrintable(seen));
        if (placed.height() + 2 * 17 < area.height())
            QVERIFY2(qAbs(placed.center().y() - centre.y()) <= 4, qPrintable(seen));
        else
            QVERIFY2(placed.top() == area.top(), qPrintable(seen));

        const QPoint moved = area.topLeft() + QPoint(3, 2);
        opened->hide();
        opened->move(moved);
        QVERIFY(QMetaObject::invokeMethod(w.data(), slot.constData()));
        if (opened && opened->isVisible())
            QCOMPARE(opened->pos(), moved);
        if (QWidget *again = shown())
            again->hide();
    }

    // The browser is still opening when the window goes: the window waits for the job,
    // whose code is the plug-in's.
    void windowWaitsForTheBrowserJob()
    {
        OrgChartManager::instance()->setSchoolInfos(
            { school(CoreEngine::instance()->getUid(), 3, 0) });
        MainWindow *w = shownWindow();
        const int before = browser.calls().size();
        // Held before the slot runs, so the job cannot finish before the window is deleted.
        browser.hold();
        QVERIFY(QMetaObject::invokeMethod(w, "myMoney"));
        // Deletion starts only when the job is known to be inside the handler.
        QVERIFY(browser.waitForEntry());
        // The release needs a thread of its own, because the delete below blocks this one until
        // the job ends. The pause lets the delete begin first.
        std::thread releaser([this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            browser.release();
        });
        delete w;
        // Read before the join: had the delete not waited, the held call would still be missing
        // and the count would equal `before`.
        const int after = browser.calls().size();
        // Joined before the check, because a failing QCOMPARE returns, and destroying a
        // std::thread that is still joinable ends the program.
        releaser.join();
        QCOMPARE(after, before + 1);
    }

    // "Change to institution": the registration page in the browser, from a pool thread.
    void registInstitution()
    {
        QScopedPointer<MainWindow> w(shownWindow());
        const int before = browser.calls().size();
        QVERIFY(QMetaObject::invokeMethod(w.data(), "registInstitution"));
        QTRY_COMPARE(browser.calls().size(), before + 1);
        const UrlHandler::Call call = browser.calls().last();
        QCOMPARE(call.url, QUrl(institutionPageUrl("/register.html")));
        QVERIFY(call.thread != QThread::currentThread());
    }

    // A desktop with no program for web pages: the entry that opens the page says so and
    // names the address, rather than doing nothing; with a browser there is no box.
    void pageWithoutBrowser_data()
    {
        QTest::addColumn<bool>("browserThere");
        QTest::newRow("a browser") << true;
        QTest::newRow("no browser") << false;
    }

    void pageWithoutBrowser()
    {
        QFETCH(bool, browserThere);
        QScopedPointer<MainWindow> w(shownWindow());
        if (!browserThere)
            QDesktopServices::unsetUrlHandler("https");
        const auto restore
            = qScopeGuard([this] { QDesktopServices::setUrlHandler("https", &browser, "handle"); });
        const int before = browser.calls().size();
        const QString page = institutionPageUrl("/register.html");
        QVERIFY(QMetaObject::invokeMethod(w.data(), "registInstitution"));
        if (browserThere) {
            QTRY_COMPARE(browser.calls().size(), before + 1);
            // The pool job has ended: a box it asked for would be waiting in the queue.
            QThreadPool::globalInstance()->waitForDone();
            QCoreApplication::processEvents();
            QCOMPARE(boxTexts, QStringList());
        } else {
            QTRY_COMPARE(boxTexts.size(), 1);
            QVERIFY2(boxTexts.first().contains(page), qPrintable(boxTexts.first()));
            QCOMPARE(browser.calls().size(), before);
        }
    }

    // "My Institution": the enterprise dialog, modal over the main window, with the
    // account's institutions; it is gone when it ends.
    void myInstitution()
    {
        OrgChartManager::instance()->setSchoolInfos(
            { school(CoreEngine::instance()->getUid(), 1, 0), school(70001, 2, 1) });
        QScopedPointer<MainWindow> w(shownWindow());
        // Stays false if no dialog of this type is the active modal widget when the timer fires,
        // so the check below covers that case too.
        bool modalOverWindow = false;
        QTimer::singleShot(0, [&] {
            auto *dialog
                = qobject_cast<ComponyDefSettingDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            modalOverWindow
                = dialog->parentWidget() == w.data() && dialog->isModal() && dialog->isVisible();
            // Ends the dialog's event loop; without it the invoked slot would not return.
            dialog->reject();
        });
        QVERIFY(QMetaObject::invokeMethod(w.data(), "myInstitution"));
        QVERIFY(modalOverWindow);
        QTRY_VERIFY(w->findChildren<ComponyDefSettingDialog *>().isEmpty());
    }

    void switchAccount_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("inClassroom");
        // clang-format off
        //                                 answer                          inClassroom
        QTest::newRow("no")             << int(VunMessageBox::No)       << false;
        // Closing the box without an answer counts as no, and the classroom must not be left.
        QTest::newRow("closed box")     << int(VunMessageBox::NoButton) << true;
        QTest::newRow("yes")            << int(VunMessageBox::Yes)      << false;
        QTest::newRow("yes, classroom") << int(VunMessageBox::Yes)      << true;
        // clang-format on
    }

    // Yes leaves the classroom, closes the window and starts the client again without
    // arguments once the settings file has auto login off for the user.
    void switchAccount()
    {
        QFETCH(int, answer);
        QFETCH(bool, inClassroom);
        const bool yes = answer == VunMessageBox::Yes;
        const quint64 uid = CoreEngine::instance()->getUid();
        // Stored as true and saved to the file first, so a false read later can only come from the
        // switch.
        SettingLocalAccount::settingAutoLogin(uid, true);
        VunSettings::instance()->saveSettings();
        classroom.inClassroom = inClassroom;
        boxAnswer = answer;
        // On yes the window deletes itself; on no the test does it.
        QPointer<MainWindow> w = shownWindow();

        // What the next client would read: the file itself, through a copy that no
        // settings object of this process has seen.
        QTemporaryDir copies;
        QVariant autoLoginAtStart;
        // This value and the -1 below would fail the checks, so the test cannot pass if the
        // starter was never called.
        bool windowShownAtStart = true;
        int exitsAtStart = -1;
        onStart = [&] {
            const QString copy = copies.filePath("settings.ini");
            QFile::copy(VunSettings::settingsFilePath(), copy);
            autoLoginAtStart = QSettings(copy, QSettings::IniFormat)
                                   .value(QStringLiteral("LocalAccount/%1/autoLogin").arg(uid));
            // The window may already be deleted at this moment, which counts as not shown.
            windowShownAtStart = w && w->isVisible();
            exitsAtStart = classroom.exits;
        };

        QVERIFY(QMetaObject::invokeMethod(w.data(), "switchAccount"));
        QCOMPARE(boxTexts,
                 QStringList { "Are you sure you want to exit the current account, change other "
                               "account login?" });
        if (!yes) {
            QVERIFY(starts.isEmpty());
            QVERIFY(w && w->isVisible());
            QCOMPARE(classroom.exits, 0);
            // Saying no leaves the stored auto login as it was.
            QVERIFY(SettingLocalAccount::isAutoLogin(uid));
            delete w;
            return;
        }
        QCOMPARE(starts, QList<QStringList> { { QCoreApplication::applicationFilePath() } });
        // A missing key would also read as false through toBool(), so the value must first be
        // shown to exist.
        QVERIFY(autoLoginAtStart.isValid());
        QCOMPARE(autoLoginAtStart.toBool(), false);
        QVERIFY(!windowShownAtStart);
        // The classroom has been left before the new client starts, and only if the user was in
        // one.
        QCOMPARE(exitsAtStart, inClassroom ? 1 : 0);
        QTRY_VERIFY(!w);
    }

    // The avatar opens the user's card at the cursor; a click outside closes it.
    void avatarButton()
    {
        QScopedPointer<MainWindow> w(shownWindow());
        QCursor::setPos(QPoint(60, 70));
        auto *avatar = w->leftColumn()->findChild<QPushButton *>("avatarButton");
        QVERIFY(avatar);
        QTest::mouseClick(avatar, Qt::LeftButton);
        const QList<Journal::Entry> calls = Journal::entries();
        QList<QVariantList> shown;
        for (const Journal::Entry &entry : calls) {
            if (entry.call == "PersonInfoWidget.showFloatWidget")
                shown << entry.args;
        }
        // The arguments are the user's id, the cursor's place and 0. Comparing whole lists also
        // proves that the card was asked for once.
        const QVariantList expected { CoreEngine::instance()->getUid(), QPoint(60, 70), 0 };
        QCOMPARE(shown, QList<QVariantList> { expected });
        QPointer<PersonInfoWidget> card
            = qobject_cast<PersonInfoWidget *>(QApplication::activePopupWidget());
        QVERIFY(card);
        QCOMPARE(card->nameText(), CoreEngine::instance()->getDisplayName());
        // A pop-up gets the clicks outside it while it is open.
        QTest::mouseClick(card.data(), Qt::LeftButton, {}, QPoint(-40, card->height() + 40));
        QTRY_VERIFY(!card);
    }

    // The hub's not-authorised signal shows one notice.
    void notAuthorisedNotice()
    {
        QScopedPointer<MainWindow> w(shownWindow());
        emit ImSignalObject::instance()->notAuthSchoolNoticeSignal();
        // The journal counts the notices made and the window list those still there; both must be
        // one.
        QCOMPARE(Journal::calls("NotAuthSchoolNotice.create").size(), 1);
        const QList<NotAuthSchoolNotice *> notices = topLevels<NotAuthSchoolNotice>();
        QCOMPARE(notices.size(), 1);
        QPointer<NotAuthSchoolNotice> notice = notices.first();
        QVERIFY(notice->isVisible());
        notice->close();
        // The notice deletes itself once closed, possibly only when events are next processed.
        QTRY_VERIFY(!notice);
    }
};

VUN_TEST_MAIN(TestMainWindowMenus)

#include "tst_mainwindowmenus.moc"
