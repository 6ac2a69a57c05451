/*
 * Starts the launcher's plug-ins from prepared sets of fixture libraries and checks the result
 * code, the error box, the overview of failed plug-ins and the shutdown. A case fills the plug-in
 * folder first and creates its PluginManager afterwards, then calls startPlugins or lets
 * StartupObject::delayedInit run inside the event loop. Error boxes are caught in m_boxes and the
 * fixtures' calls are looked up in the Journal; init() empties both before each run.
 */
#include "criticalmessage.h"
#include "extensionsystem.h"
#include "journal.h"
#include "pluginstart.h"
#include "startupobject.h"
#include "testenv.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QtTest>

using ExtensionSystem::PluginErrorOverview;
using ExtensionSystem::PluginManager;

namespace {

// Holds the arguments of one call to the critical box, so that a case can check them after the
// call.
struct Box
{
    QWidget *parent = nullptr;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

QString pluginFolder()
{
    // The canonical path has links resolved; results_data builds the expected error text from it,
    // so it must match the launcher's spelling of the folder.
    return QDir(QCoreApplication::applicationDirPath()).canonicalPath() + "/plugins";
}

// Fills the launcher's plug-in folder with the named fixture libraries only.
bool installPlugins(const QStringList &fixtures)
{
    // The old folder goes first, or a library of the previous row would be loaded along with the
    // new set.
    QDir folder(pluginFolder());
    if (folder.exists() && !folder.removeRecursively())
        return false;
    if (!QDir().mkpath(folder.path()))
        return false;
    for (const QString &name : fixtures) {
        const QString file = QStringLiteral("lib%1.so").arg(name);
        if (!QFile::copy(QStringLiteral(FIXTURE_DIR "/") + file, folder.filePath(file)))
            return false;
    }
    return true;
}

PluginErrorOverview *visibleOverview()
{
    // Gives the first visible overview or null; a hidden one does not count as shown.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        if (auto *overview = qobject_cast<PluginErrorOverview *>(w); overview && w->isVisible())
            return overview;
    }
    return nullptr;
}

} // namespace

class TestStartPlugins : public QObject
{
    Q_OBJECT

    QList<Box> m_boxes;

private slots:
    void initTestCase()
    {
        // Answers Ok at once. A real message box would wait for a click and hold up the test.
        setCriticalBox([this](QWidget *parent, const QString &title, const QString &text,
                              QMessageBox::StandardButtons buttons,
                              QMessageBox::StandardButton defaultButton) {
            m_boxes.append({ parent, title, text, buttons, defaultButton });
            return QMessageBox::Ok;
        });
    }

    void init()
    {
        m_boxes.clear();
        Journal::clear();
    }

    void cleanup()
    {
        const QWidgetList windows = QApplication::topLevelWidgets();
        // The cast gives null for other windows, and deleting null does nothing, so only overviews
        // go. This catches one left open by a failed check.
        for (QWidget *w : windows)
            delete qobject_cast<PluginErrorOverview *>(w);
    }

    void results_data()
    {
        QTest::addColumn<QStringList>("fixtures");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("boxText");
        QTest::addColumn<bool>("overview");

        const QString notFound
            = "Could not find Core plugin in: " + QDir::toNativeSeparators(pluginFolder());
        // clang-format off
        //                                              fixtures                                            result    boxText                                                                                            overview
        QTest::newRow("empty folder")                << QStringList {}                                   << 1      << notFound                                                                                        << false;
        // A plug-in folder without Login ends like an empty one: result 1 and the same text.
        QTest::newRow("no Login")                    << QStringList { "st_other" }                       << 1      << notFound                                                                                        << false;
        // The core plug-in's name is matched by case, so a lower-case login is not found.
        QTest::newRow("login in lower case")         << QStringList { "st_login_lowercase", "st_other" } << 1      << notFound                                                                                        << false;
        // Result -1 stands for a core plug-in already faulty before loading, -2 in the next row
        // for one that was loaded but refused to initialise. The journal check in results() relies
        // on this difference.
        QTest::newRow("Login broken before loading") << QStringList { "st_login_badmeta", "st_other" }   << -1     << "Failed to load core plugin: Invalid version \"x\"."                                            << false;
        QTest::newRow("Login fails to start")        << QStringList { "st_login_failing", "st_other" }   << -2     << "Failed to load core plugin: The plug-in failed to initialize: the fixture " "refuses to start" << false;
        // A failure outside the core plug-in does not stop the start: the result is 0 and the
        // overview takes the place of the box.
        QTest::newRow("another plug-in fails")       << QStringList { "st_login", "st_other_failing" }   << 0      << ""                                                                                              << true;
        QTest::newRow("all good")                    << QStringList { "st_login", "st_other" }           << 0      << ""                                                                                              << false;
        // clang-format on
    }

    void results()
    {
        QFETCH(QStringList, fixtures);
        QFETCH(int, result);
        QFETCH(QString, boxText);
        QFETCH(bool, overview);

        QVERIFY(installPlugins(fixtures));
        // Created after the folder is filled and destroyed at the end of the row, so no row sees
        // the plug-ins of another.
        PluginManager manager;
        QCOMPARE(startPlugins(), result);

        if (boxText.isEmpty()) {
            QVERIFY(m_boxes.isEmpty());
        } else {
            QCOMPARE(m_boxes.size(), 1);
            QCOMPARE(m_boxes.first().text, boxText);
            QCOMPARE(m_boxes.first().title, QString("pelrow"));
            QCOMPARE(m_boxes.first().parent, nullptr);
            QCOMPARE(m_boxes.first().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
            QCOMPARE(m_boxes.first().defaultButton, QMessageBox::NoButton);
        }
        // Only a started core plug-in has loaded anything.
        QCOMPARE(Journal::contains("Login.initialize"), result == 0 || result == -2);

        PluginErrorOverview *shown = visibleOverview();
        QCOMPARE(shown != nullptr, overview);
        if (shown) {
            QVERIFY(shown->isModal());
            QVERIFY(shown->testAttribute(Qt::WA_DeleteOnClose));
            // Turns null when the window is deleted. With WA_DeleteOnClose that happens through
            // the event loop, not inside close(), hence the poll.
            QPointer<PluginErrorOverview> guard(shown);
            shown->close();
            QTRY_VERIFY(!guard);
        }

        // Quitting reaches the plug-ins' shutdown only when the start succeeded.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QCOMPARE(qApp->exec(), 0);
        // With result -2 Login was initialised, yet it must not be told of a shutdown.
        QCOMPARE(Journal::contains("Login.aboutToShutdown"), result == 0);
    }

    void delayedInitEndsLoopWhenCoreFails()
    {
        QVERIFY(installPlugins({ "st_other" }));
        PluginManager manager;
        StartupObject startupObject;
        // Must run inside the loop, since ending a loop that has not started does nothing.
        QTimer::singleShot(0, &startupObject, &StartupObject::delayedInit);
        QTimer guard; // ends a loop that delayedInit failed to end
        guard.setSingleShot(true);
        // The code 99 differs from the 0 expected below, so a loop ended by this guard shows up as
        // a failure.
        connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(99); });
        guard.start(10000);
        QCOMPARE(qApp->exec(), 0);
        QCOMPARE(m_boxes.size(), 1);
    }

    void delayedInitKeepsLoopWhenStarted()
    {
        QVERIFY(installPlugins({ "st_login" }));
        PluginManager manager;
        StartupObject startupObject;
        QTimer::singleShot(0, &startupObject, &StartupObject::delayedInit);
        // Runs behind delayedInit and the plug-ins' delayed initialisation.
        QTimer::singleShot(0, qApp,
                           [] { QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(7); }); });
        // The 7 comes from the test's own exit. Had delayedInit ended the loop, as it does when
        // the core plug-in is missing, the code would be 0.
        QCOMPARE(qApp->exec(), 7);
        QVERIFY(Journal::contains("Login.extensionsInitialized"));
        QVERIFY(Journal::contains("Login.aboutToShutdown"));
    }

    // The plug-in folder lies beside the test program and not in a temporary folder, so it has to
    // be removed by hand.
    void cleanupTestCase() { QDir(pluginFolder()).removeRecursively(); }
};

VUN_TEST_MAIN(TestStartPlugins)
#include "tst_startplugins.moc"
