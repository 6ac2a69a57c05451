/*
 * Runs the plug-in manager against a folder of small fixture plug-ins that write their life cycle
 * calls to the journal. Setting the paths reads the metadata, loadPlugins creates and initializes
 * the plug-ins in dependency order, and shutdown and destruction go back the other way. A plug-in
 * that fails keeps its spec with an error text, and the others carry on. The last test leaves
 * plug-ins aside and checks the shared object pool from several threads. Each test makes its own
 * manager on the stack, and the static functions work on that one.
 */
#include "extensionsystem.h"
#include "journal.h"
#include "testenv.h"

#include <QApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtConcurrent>
#include <QtTest>

using ExtensionSystem::PluginManager;
using ExtensionSystem::PluginSpec;

namespace {

const char iid[] = "com.vun.quorvel.plugin";

// Searches the current manager's specs by exact name and gives nullptr when none matches. The spec
// belongs to the manager, so the pointer is of no use after the manager is gone.
PluginSpec *spec(const QString &name)
{
    const QList<PluginSpec *> all = PluginManager::plugins();
    for (PluginSpec *s : all) {
        if (s->name() == name)
            return s;
    }
    return nullptr;
}

QStringList names()
{
    QStringList list;
    const QList<PluginSpec *> all = PluginManager::plugins();
    for (PluginSpec *s : all)
        list.append(s->name());
    return list;
}

// A type of its own, with its own meta-object, so that a lookup by type can tell it from the plain
// QObject instances in the pool.
class Marker : public QObject
{
    Q_OBJECT
};

} // namespace

class TestPluginManager : public QObject
{
    Q_OBJECT

private slots:
    void init() { Journal::clear(); }

    void readsMetadataWithoutLoading()
    {
        PluginManager manager;
        PluginManager::setPluginIID(iid);
        PluginManager::setPluginPaths({ FIXTURE_DIR });

        // Broken plug-ins are listed too, so that their errors can be shown. The one without a
        // name appears as es_noname, in the place between NeedsFailing and NoRoot.
        QCOMPARE(names(),
                 (QStringList { "Alpha", "BadVersion", "Base", "Failing", "NeedsFailing",
                                "es_noname", "NoRoot", "Orphan" }));
        QCOMPARE(spec("Base")->version(), QString("1.2.0"));
        QCOMPARE(spec("Base")->compatVersion(), QString("1.0.0"));
        QCOMPARE(spec("Base")->category(), QString("Fixture"));
        QVERIFY(spec("BadVersion")->hasError());
        QVERIFY(spec("BadVersion")->errorString().contains("one"));
        QVERIFY(spec("es_noname")->hasError());
        // Its metadata is fine. The error comes only when initialize runs, which has not happened
        // here.
        QVERIFY(!spec("Failing")->hasError());
        QVERIFY(!spec("Alpha")->plugin());
        // An empty journal shows that no fixture code ran while the metadata was read.
        QVERIFY(Journal::calls().isEmpty());
    }

    void loadsInDependencyOrder()
    {
        PluginManager manager;
        PluginManager::setPluginIID(iid);
        PluginManager::setPluginArguments({ "-demo" });
        PluginManager::setPluginPaths({ FIXTURE_DIR });
        PluginManager::loadPlugins();

        QCOMPARE(Journal::calls("Base."),
                 (QStringList { "Base.initialize", "Base.extensionsInitialized" }));
        // Alpha comes first in the list of names but is initialized second, because Base has to be
        // ready before it.
        QCOMPARE(Journal::calls().mid(0, 2),
                 (QStringList { "Base.initialize", "Alpha.initialize" }));
        QCOMPARE(Journal::entries().first().args, (QVariantList { QStringList { "-demo" } }));
        // The second stage begins only after the first has gone through the other plug-ins,
        // including one whose initialize fails.
        QVERIFY(Journal::calls().indexOf("Alpha.extensionsInitialized")
                > Journal::calls().indexOf("Failing.initialize"));
        // The delayed stage is left to the event loop, so it cannot have run yet when loadPlugins
        // returns.
        QVERIFY(!Journal::contains("Base.delayedInitialize"));
        QTRY_VERIFY(Journal::contains("Alpha.delayedInitialize"));
        // A plug-in that refused to initialize gets none of the later stages.
        QCOMPARE(Journal::calls("Failing."), QStringList { "Failing.initialize" });
        QCOMPARE(spec("Alpha")->plugin()->pluginSpec(), spec("Alpha"));
        QVERIFY(PluginManager::hasError());

        Journal::clear();
        manager.shutdown();
        // The second call must add nothing: the journal below holds one aboutToShutdown for each
        // plug-in that started, with the dependent Alpha before Base.
        manager.shutdown();
        QCOMPARE(Journal::calls(),
                 (QStringList { "Alpha.aboutToShutdown", "Base.aboutToShutdown" }));
    }

    void failuresAreReported_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("error");

        // clang-format off
        //                                            name              error
        QTest::newRow("initialize fails")          << "Failing"      << "the fixture refuses to start";
        // This plug-in is sound itself. Its error text has to name the dependency that failed, so
        // that the reader can find the cause.
        QTest::newRow("needs a failed plug-in")    << "NeedsFailing" << "Failing";
        QTest::newRow("needs an absent plug-in")   << "Orphan"       << "Missing";
        QTest::newRow("root object is no plug-in") << "NoRoot"       << "IPlugin";
        QTest::newRow("bad version")               << "BadVersion"   << "Invalid version";
        QTest::newRow("no name")                   << "es_noname"    << "Name";
        // clang-format on
    }

    void failuresAreReported()
    {
        QFETCH(QString, name);
        QFETCH(QString, error);

        PluginManager manager;
        PluginManager::setPluginIID(iid);
        PluginManager::setPluginPaths({ FIXTURE_DIR });
        PluginManager::loadPlugins();

        PluginSpec *s = spec(name);
        QVERIFY(s);
        QVERIFY(s->hasError());
        QVERIFY2(s->errorString().contains(error), qPrintable(s->errorString()));
        // A healthy plug-in is checked in each row, since one failure must not spread to plug-ins
        // that don't depend on it.
        QVERIFY(!spec("Alpha")->hasError());

        ExtensionSystem::PluginErrorOverview overview;
        auto *list = overview.findChild<QListWidget *>();
        QVERIFY(!list->findItems(name, Qt::MatchExactly).isEmpty());
        // Selecting a row is what fills the text box with that plug-in's error.
        list->setCurrentItem(list->findItems(name, Qt::MatchExactly).first());
        QCOMPARE(overview.findChild<QPlainTextEdit *>()->toPlainText(), s->errorString());
        QVERIFY(list->findItems("Alpha", Qt::MatchExactly).isEmpty());
    }

    void missingLibraryIsAnError()
    {
        QTemporaryDir dir;
        const QString copy = dir.filePath("libes_base.so");
        QVERIFY(QFile::copy(FIXTURE_DIR "/libes_base.so", copy));

        PluginManager manager;
        PluginManager::setPluginIID(iid);
        PluginManager::setPluginPaths({ dir.path() });
        // The file goes after the metadata was read and before loading, so the spec exists but its
        // library can no longer be opened.
        QVERIFY(QFile::remove(copy));
        PluginManager::loadPlugins();

        QVERIFY(spec("Base")->hasError());
        QVERIFY(spec("Base")->errorString().contains("could not be loaded"));
        QVERIFY(Journal::calls().isEmpty());
    }

    void destructionDeletesInReverseOrder()
    {
        {
            // The inner block ends the manager's life before the journal is read. The journal is
            // cleared last inside it, so that only the destructor's entries remain.
            PluginManager manager;
            PluginManager::setPluginIID(iid);
            PluginManager::setPluginPaths({ FIXTURE_DIR });
            PluginManager::loadPlugins();
            Journal::clear();
        }
        // Failing has an instance although its initialize failed, and that instance is deleted as
        // well. It was created after Alpha, so it goes first, and Base, which others need, goes
        // last.
        QCOMPARE(Journal::calls().mid(0, 2),
                 (QStringList { "Failing.destroyed", "Alpha.destroyed" }));
        QCOMPARE(Journal::calls().last(), QString("Base.destroyed"));
        QVERIFY(!PluginManager::instance());
    }

    void poolLookupUnderListLock()
    {
        PluginManager manager;
        QObject plain;
        Marker marker;
        PluginManager::addObject(&plain);
        PluginManager::addObject(&marker);
        // Announced before the call, as QTest matches only messages that come later. The test also
        // fails if the warning never appears.
        QTest::ignoreMessage(QtWarningMsg,
                             "PluginManager::addObject: the object is already in the pool");
        PluginManager::addObject(&marker);
        QCOMPARE(PluginManager::allObjects().size(), 2);

        // Readers in other threads find the marker while the GUI thread keeps changing the
        // pool around it.
        QAtomicInt misses;
        QVector<int> threads(8);
        QFuture<void> readers = QtConcurrent::map(threads, [&misses](int) {
            for (int i = 0; i < 2000; ++i) {
                // The lock is held across the whole lookup, so the GUI thread cannot change the
                // list in the middle of it. The marker stays in the pool throughout, which makes a
                // single miss an error.
                QReadLocker locker(PluginManager::listLock());
                if (PluginManager::getObject<Marker>() == nullptr)
                    misses.ref();
            }
        });
        QVector<QObject *> churn;
        for (int i = 0; i < 200; ++i)
            churn.append(new QObject);
        // Adding and removing 200 objects is repeated until the readers are done, so that the list
        // keeps growing and shrinking under them. Each round ends with the churn objects out of
        // the pool.
        while (!readers.isFinished()) {
            for (QObject *o : qAsConst(churn))
                PluginManager::addObject(o);
            for (QObject *o : qAsConst(churn))
                PluginManager::removeObject(o);
        }
        readers.waitForFinished();
        // Deleted only after they have left the pool and the readers have finished, so no lookup
        // can meet a dead object.
        qDeleteAll(churn);
        QCOMPARE(misses.loadRelaxed(), 0);

        PluginManager::removeObject(&marker);
        QVERIFY(!PluginManager::getObject<Marker>());
        QCOMPARE(PluginManager::allObjects(), QList<QObject *> { &plain });
    }
};

VUN_TEST_MAIN(TestPluginManager)
#include "tst_pluginmanager.moc"
