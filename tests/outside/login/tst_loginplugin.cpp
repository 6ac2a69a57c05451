#include "corekit/icoursewaremgr.h"
#include "corekit/vunsettings.h"
#include "enginecore/coreengine.h"
#include "extensionsystem.h"
#include "journal.h"
#include "sharedui/imsignalobject.h"
#include "testenv.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPluginLoader>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>
#include <cstdlib>
#include <cstring>

namespace {

// The child's argument: end the process through exit() while the sign-in window shows, as
// Qt does when the display's connection breaks.
const char kExitWithWindow[] = "--exit-with-the-window-shown";
const int kChildExitCode = 3;

bool loadAndStart(QPluginLoader &loader)
{
    loader.setFileName(VUN_BIN_DIR "/plugins/liblogin.so");
    auto *plugin = qobject_cast<ExtensionSystem::IPlugin *>(loader.instance());
    if (!plugin) {
        qWarning() << loader.errorString();
        return false;
    }
    QString error;
    if (!plugin->initialize({}, &error))
        return false;
    plugin->extensionsInitialized();
    return true;
}

} // namespace

class TestLoginPlugin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setApplicationName("pelrow");
    }

    void init()
    {
        // The settings object goes before its file is deleted, so it can't write old values back
        // afterwards. The next one then starts from an empty file.
        VunSettings::release();
        QFile::remove(VunSettings::settingsFilePath());
        VunEngine::CoreEngine::release();
    }

    void cleanup()
    {
        m_loader.unload();
        VunSettings::release();
    }

    void autoLoginSkipsTheWindow()
    {
        // Has to be in the file before startPlugin.
        writeSetting("demoAutoLogin", "teacher");
        QSignalSpy logined(ImSignalObject::instance(), &ImSignalObject::hasLogined);
        QVERIFY(startPlugin());
        QTRY_COMPARE(logined.count(), 1);
        QCOMPARE(VunEngine::CoreEngine::instance()->getUid(), quint64(10001));
        QVERIFY(!window());
    }

    void windowSignsIn_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("guest");
        QTest::addColumn<QString>("account");
        QTest::newRow("account") << "signInButton" << false << "student";
        QTest::newRow("guest") << "guestButton" << true << "guest";
    }

    void windowSignsIn()
    {
        QFETCH(QString, button);
        QFETCH(bool, guest);
        QFETCH(QString, account);
        QSignalSpy logined(ImSignalObject::instance(), &ImSignalObject::hasLogined);
        QSignalSpy guestLogined(ImSignalObject::instance(), &ImSignalObject::guestLoginSucceed);
        // The shell moves its network cache to the user's folder on the engine's uid change;
        // that must have happened when the login is reported.
        QSignalSpy uidChanged(VunEngine::CoreEngine::instance(),
                              &VunEngine::CoreEngine::signalUidChanged);
        // Stays -1 when neither login signal arrives, which keeps a missing login apart from one
        // reported before the uid change.
        int uidChangesAtLogin = -1;
        // Ends the connections below when the test returns. It is declared after the variables the
        // lambda refers to, so it is destroyed before them.
        QObject context;
        for (auto signal : { &ImSignalObject::hasLogined, &ImSignalObject::guestLoginSucceed })
            connect(ImSignalObject::instance(), signal, &context,
                    [&] { uidChangesAtLogin = uidChanged.count(); });
        QVERIFY(startPlugin());
        QTRY_VERIFY(window());

        auto *signIn = window()->findChild<QPushButton *>("signInButton");
        QVERIFY(signIn && !signIn->isEnabled()); // nothing typed yet
        if (!guest)
            QTest::keyClicks(window()->findChild<QLineEdit *>("accountEdit"), account);
        QTest::mouseClick(window()->findChild<QPushButton *>(button), Qt::LeftButton);

        // Compared without waiting: the login must be reported before the click returns, and only
        // through the signal that fits the button.
        QCOMPARE(logined.count(), guest ? 0 : 1);
        QCOMPARE(guestLogined.count(), guest ? 1 : 0);
        QCOMPARE(VunEngine::CoreEngine::instance()->getAccount(), account);
        // One uid change had already been delivered when the login signal came, so the order is
        // right and not just the totals.
        QCOMPARE(uidChangesAtLogin, 1);
        QTRY_VERIFY(!window());
    }

    // The shell asks for a guest's meeting search: the join window takes a meeting number;
    // the demo finds no meeting, and Cancel gives up (the client then ends; last here, as
    // that ends this program's event loops too).
    // The classroom side is not in the demo: creating a meeting and previewing courseware
    // show a notice saying what would open.
    void classroomRequestsShowNotices()
    {
        ExtensionSystem::PluginManager manager;
        writeSetting("demoAutoLogin", "teacher");
        QVERIFY(startPlugin());
        QWidget main;
        main.show();

        QVERIFY(!visible("standInNotice"));
        emit ImSignalObject::instance()->menuCreateOpenClass();
        QVERIFY(visible("standInNotice"));
        QVERIFY(Journal::contains("Login.createMeeting"));
        delete visible("standInNotice");

        auto *courseware = ExtensionSystem::PluginManager::getObject<ICoursewareMgr>();
        QVERIFY(courseware);
        courseware->setMainWindow(&main);
        courseware->previewFile(7, 10001, "Worksheet.pdf");
        QWidget *notice = visible("standInNotice");
        QVERIFY(notice);
        QCOMPARE(notice->parentWidget(), &main);
        QVERIFY(notice->findChild<QLabel *>("noticeText")->text().contains("Worksheet.pdf"));
        delete notice;
    }

    // exit() runs the libraries' static clean-up, which deletes the loaded plug-in while the
    // application and the display are half gone: the window must not be deleted then.
    void processEndWithTheWindowShownIsNoCrash()
    {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), { kExitWithWindow });
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), kChildExitCode);
    }

    // The shell asks for a guest's meeting search: the join window takes a meeting number;
    // the demo finds no meeting, and Cancel gives up (the client then ends; last here, as
    // that ends this program's event loops too).
    void guestSearchShowsTheJoinWindow()
    {
        QVERIFY(startPlugin());
        emit ImSignalObject::instance()->guestSearchMeetingStart();
        QWidget *join = visible("guestMeetingWindow");
        QVERIFY(join);
        // Turns null when the window is deleted, which is how the end of the test tells closing
        // from mere hiding.
        QPointer<QWidget> guard(join);
        auto *button = join->findChild<QPushButton *>("joinButton");
        QVERIFY(button && !button->isEnabled());
        // The field drops the space and the letter, so the number searched for is 123456, as the
        // result text confirms.
        QTest::keyClicks(join->findChild<QLineEdit *>("meetingNumberEdit"), "123 45x6");
        QVERIFY(button->isEnabled());
        Journal::clear();
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(Journal::entries().size(), 1);
        QVERIFY(Journal::contains("Login.searchMeeting"));
        QVERIFY(join->findChild<QLabel *>("resultLabel")->text().contains("123456"));
        QVERIFY(join->isVisible());

        // A second request while it is open keeps the one window.
        emit ImSignalObject::instance()->guestSearchMeetingStart();
        int windows = 0;
        for (QWidget *widget : QApplication::topLevelWidgets())
            windows += widget->objectName() == "guestMeetingWindow" && widget->isVisible();
        QCOMPARE(windows, 1);

        QTest::mouseClick(join->findChild<QPushButton *>("cancelButton"), Qt::LeftButton);
        QTRY_VERIFY(!guard);
    }

private:
    // Looks through the top-level windows for a visible one with this object name. Hidden windows
    // count as absent, so nullptr means that the user sees no such window.
    static QWidget *visible(const QString &objectName)
    {
        const QWidgetList all = QApplication::topLevelWidgets();
        for (QWidget *widget : all) {
            if (widget->objectName() == objectName && widget->isVisible())
                return widget;
        }
        return nullptr;
    }

    static void writeSetting(const QString &key, const QString &value)
    {
        // The temporary QSettings writes its value to the file when it is destroyed at the end of
        // this statement.
        QSettings(VunSettings::settingsFilePath(), QSettings::IniFormat).setValue(key, value);
    }

    static QWidget *window() { return visible("signInWindow"); }

    bool startPlugin() { return loadAndStart(m_loader); }

    // A member, so the library stays loaded while a test uses its windows. cleanup() unloads it.
    QPluginLoader m_loader;
};

// The child of processEndWithTheWindowShownIsNoCrash: shows the sign-in window, then ends
// through exit() from the event loop.
static int exitWithTheWindowShown(int argc, char **argv)
{
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setApplicationName("pelrow");
    static QPluginLoader loader; // kept loaded until exit(), as the launcher keeps it
    if (!loadAndStart(loader))
        return 1;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == "signInWindow" && widget->isVisible())
                std::exit(kChildExitCode);
        }
    });
    poll.start(20);
    QTimer::singleShot(30000, [] { std::exit(2); });
    return app.exec();
}

int main(int argc, char **argv)
{
    TestEnv::isolate();
    if (argc == 2 && std::strcmp(argv[1], kExitWithWindow) == 0)
        return exitWithTheWindowShown(argc, argv);
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    QTEST_SET_MAIN_SOURCE_PATH
    TestLoginPlugin test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_loginplugin.moc"
