// A later start `pelrow pelrow://...` while this process runs as the client's first instance
// with its main window hidden: the real launcher hands the URL over, the login library keeps
// it and the window the shell's IImMgr names comes forward, visible and active.

#include "corekit/iimmgr.h"
#include "extensionsystem.h"
#include "journal.h"
#include "logonkit.h"
#include "singleinstance.h"
#include "testenv.h"

#include <QProcess>
#include <QWidget>
#include <QtTest>

namespace {

// The shell's pool object, with a window of its own.
class FakeImMgr : public IImMgr
{
    Q_OBJECT
    Q_INTERFACES(IImMgr)

public:
    QWidget window;

    bool isMainWindowActive() override { return window.isActiveWindow(); }
    QWidget *getMainWindow() override { return &window; }
};

// Runs the real launcher with `arguments`; its exit code, or -1 when it did not end.
int startLater(const QStringList &arguments)
{
    QProcess later;
    later.setProcessChannelMode(QProcess::ForwardedChannels);
    later.start(PELROW, arguments);
    // The first instance answers from its event loop, which must run meanwhile.
    if (!QTest::qWaitFor([&] { return later.state() == QProcess::NotRunning; }, 20000)) {
        later.kill();
        later.waitForFinished(5000);
        return -1;
    }
    return later.exitStatus() == QProcess::NormalExit ? later.exitCode() : -1;
}

} // namespace

class TestHandOver : public QObject
{
    Q_OBJECT

    FakeImMgr *manager = nullptr;

private slots:
    void initTestCase()
    {
        QVERIFY(!qobject_cast<QtSingleApplication *>(qApp)->isRunning());
        manager = new FakeImMgr;
        manager->window.resize(400, 300);
        ExtensionSystem::PluginManager::addObject(manager);
        VunCourseAutoLogin::instance(); // as the login side does at its start
    }

    void cleanupTestCase()
    {
        ExtensionSystem::PluginManager::removeObject(manager);
        delete manager;
        VunCourseAutoLogin::release();
    }

    void handedOverUrlBringsTheWindowBack_data()
    {
        QTest::addColumn<bool>("minimized");
        QTest::addColumn<bool>("maximized");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("classId");

        // hidden as                           | minimized | maximized | url | names a classroom
        QTest::newRow("tray") << false << false << "pelrow://class/enter?classId=4242" << true;
        QTest::newRow("minimized")
            << true << false << "pelrow://class/join?classSn=77%2088" << false;
        QTest::newRow("minimized from maximized")
            << true << true << "pelrow://class/enter?openClassId=9" << false;
    }

    void handedOverUrlBringsTheWindowBack()
    {
        QFETCH(bool, minimized);
        QFETCH(bool, maximized);
        QFETCH(QString, url);
        QFETCH(bool, classId);

        QWidget &window = manager->window;
        QWidget other; // the user was elsewhere
        other.show();
        other.activateWindow();
        window.setWindowState(maximized ? Qt::WindowMaximized : Qt::WindowNoState);
        if (minimized) {
            window.setWindowState(window.windowState() | Qt::WindowMinimized);
            window.show();
        } else {
            window.show();
            window.hide();
        }
        QTRY_VERIFY(!window.isActiveWindow());
        Journal::clear();

        QCOMPARE(startLater({ url }), 0);

        QTRY_VERIFY_WITH_TIMEOUT(Journal::contains("VunCourseAutoLogin.handOver"), 10000);
        QCOMPARE(VunCourseAutoLogin::instance()->getUrlString(), url);
        QCOMPARE(VunCourseAutoLogin::instance()->isClassIdValid(), classId);
        QVERIFY(window.isVisible());
        QVERIFY(!window.isMinimized());
        QCOMPARE(window.isMaximized(), maximized);
        QTRY_VERIFY(window.isActiveWindow());
        QVERIFY(manager->isMainWindowActive());
        window.hide();
        window.setWindowState(Qt::WindowNoState);
    }
};

int main(int argc, char **argv)
{
    TestEnv::isolate();
    QCoreApplication::setApplicationName(QStringLiteral("pelrow"));
    FarloxApplication app(argc, argv);
    ExtensionSystem::PluginManager pluginManager;
    TestHandOver test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_handover.moc"
