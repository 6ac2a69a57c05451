// The component as the classroom sees it through createComponent: its log lines, the
// toolbar button, the view over the window, its tear-down, its translations and the
// library's one export.

#include "boardpainter/peekviewrecv.h"
#include "commandhub.h"
#include "corekit/buttonfortoolbar.h"
#include "corekit/componentinterface.h"
#include "extensionsystem.h"
#include "peekviewtestkit.h"
#include "testenv.h"

#include <QAction>
#include <QProcess>
#include <QSet>
#include <QTranslator>

using ExtensionSystem::PluginManager;

// What the component finds when it is made: no open model, a model of an ordinary classroom, or
// one marked as master.
enum class Classroom { NoModel, Normal, Master };
// Needed to carry the enum through QTest columns. The macro works only at global scope, which
// keeps these enums out of the unnamed namespace.
Q_DECLARE_METATYPE(Classroom)
enum class Manager { None, Present, DeletedFirst };
Q_DECLARE_METATYPE(Manager)

namespace {

void openClassroom(Classroom classroom)
{
    // Closing first keeps a row from inheriting the model of the row before; for NoModel the
    // closed state is all that is wanted.
    Model::close();
    if (classroom == Classroom::NoModel)
        return;
    Model::open(4711, 101)->getCommandZevozOvfo()->setMasterClassroom(classroom
                                                                      == Classroom::Master);
}

// Records which texts are looked up in which translation context.
class RecordingTranslator : public QTranslator
{
public:
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        lookups.insert(QString::fromUtf8(context) + " | " + QString::fromUtf8(sourceText));
        // A null result means "not found" to Qt, which then falls back to the source text, so the
        // interface reads as it would without this translator.
        return QString();
    }
    // A translator without loaded data counts as empty by default, and installTranslator() reports
    // failure for an empty one.
    bool isEmpty() const override { return false; }

    // Mutable because translate() is const. Being a set, it keeps a text looked up twice only
    // once.
    mutable QSet<QString> lookups;
};

} // namespace

class TestComponentPeekview : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_plugins = std::make_unique<PluginManager>(); }
    // Runs after each data row, also a failed one, so no model leaks into the next.
    void cleanup() { Model::close(); }

    void constructorLines_data();
    void constructorLines();
    void toolbarButton();
    void destructorOrder_data();
    void destructorOrder();
    void viewFollowsClassroom();
    void translationContexts();
    void exportsOnlyCreateComponent();

private:
    std::unique_ptr<PluginManager> m_plugins;
};

void TestComponentPeekview::constructorLines_data()
{
    QTest::addColumn<Classroom>("classroom");
    QTest::addColumn<bool>("withToolbar");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("hasButton");
    QTest::addColumn<bool>("hasView");

    const QString first = "I create vnc component";
    const QString last = "I create vnc component complete";
    // The double space and "rev" are part of the logged text and have to match exactly.
    const QStringList middle
        = { "I create vnc button", "I create vnc  recv", "I create vnc rev complete" };
    const QString noModel = "W classroom model is null, not a master classroom";
    const QString noToolbar = "W classroom toolbar is null, no vnc button";

    const QStringList normal = QStringList { first } << middle << last;
    // A missing model only adds a warning after the first line; the component then goes on as in
    // an ordinary classroom.
    const QStringList withoutModel = QStringList { first, noModel } << middle << last;
    // The toolbar warning follows the button line, because the lack shows only when the button is
    // to be placed. The view is made all the same.
    const QStringList withoutToolbar = { first, middle[0], noToolbar, middle[1], middle[2], last };
    // clang-format off
    //                              classroom             toolbar  lines              button  view
    QTest::newRow("normal")     << Classroom::Normal  << true  << normal         << true  << true;
    // In a master classroom nothing is made between the first and the last line, so there is
    // neither button nor view.
    QTest::newRow("master")     << Classroom::Master  << true  << QStringList { first, last }
                                                                                   << false << false;
    QTest::newRow("no model")   << Classroom::NoModel << true  << withoutModel   << true  << true;
    QTest::newRow("no toolbar") << Classroom::Normal  << false << withoutToolbar << false << true;
    // clang-format on
}

void TestComponentPeekview::constructorLines()
{
    QFETCH(Classroom, classroom);
    QFETCH(bool, withToolbar);
    QFETCH(QStringList, lines);
    QFETCH(bool, hasButton);
    QFETCH(bool, hasView);

    openClassroom(classroom);
    QStringList events;
    TestClassroom window(&events, withToolbar);
    MessageLog log;
    // Declared after the window, the log and the event list, so it is destroyed before them and
    // its destructor still finds the toolbar it reports to.
    std::unique_ptr<ComponentInterface> component(PeekviewLibrary::create(&window));
    QVERIFY(component);

    QCOMPARE(log.peekview(), lines);
    // The log names the source of the constructor's own lines as their file and line.
    static const QMap<QString, QString> places {
        { "I create vnc component", "componentPeekview:17" },
        { "I create vnc button", "componentPeekview:20" },
        { "I create vnc  recv", "componentPeekview:22" },
        { "I create vnc rev complete", "componentPeekview:24" },
        { "I create vnc component complete", "componentPeekview:26" },
    };
    const QStringList where = log.peekviewPlaces();
    for (int i = 0; i < lines.size(); ++i) {
        // Warnings have no entry in the map and are passed over. In the "no toolbar" row index 2
        // is the warning, and index 3, the recv line, must come from componentPeekview:22.
        if (places.contains(lines.at(i)))
            QCOMPARE(where.value(i), places.value(lines.at(i)));
    }
    QCOMPARE(window.vncButton() != nullptr, hasButton);
    // The 1 is the numeric value of ButtonVNC as the toolbar records it.
    QCOMPARE(events.contains("addToolButton 1 true"), hasButton);
    const QList<PeekviewRecv *> views = window.findChildren<PeekviewRecv *>();
    QCOMPARE(views.size(), hasView ? 1 : 0);
    if (hasView)
        QCOMPARE(views.first()->parentWidget(), &window);
}

void TestComponentPeekview::toolbarButton()
{
    openClassroom(Classroom::Normal);
    QStringList events;
    TestClassroom window(&events);
    std::unique_ptr<ComponentInterface> component(PeekviewLibrary::create(&window));

    // Comparing the whole list also rules out a second add or any other recorded call during
    // construction.
    QCOMPARE(events, QStringList { "addToolButton 1 true" });
    ButtonForToolbar *button = window.vncButton();
    QVERIFY(button);
    // Compared by name, since the test knows the button only through its base class.
    QCOMPARE(button->metaObject()->className(), "ButtonPeekview");
    QCOMPARE(button->toolbar(), window.getToolbar());
    // isVisible() is true only when all ancestors are shown too, so the window has to come first.
    window.show();
    QVERIFY(button->isVisible());
    QAction *action = button->defaultAction();
    QVERIFY(action);
    QVERIFY(action->isCheckable());
    QCOMPARE(action->toolTip(), QString("VNC"));
    // Compared character by character, the long run of spaces between the two rules included.
    QCOMPARE(button->styleSheet(),
             QString("QToolButton{background: url(:/images/ToolBar/VNC_off.png) no-repeat "
                     "center;}                            QToolButton:hover{background-image: "
                     "url(:/images/ToolBar/VNC_on.png);}"));
}

void TestComponentPeekview::destructorOrder_data()
{
    QTest::addColumn<Classroom>("classroom");
    QTest::addColumn<Manager>("manager");
    QTest::addColumn<QStringList>("events");

    // The order counts: the button leaves the toolbar first, then the manager's begin and end
    // calls follow as a pair.
    const QStringList all = { "removeToolButton 1", "teardownBegin false", "teardownEnd" };
    const QStringList buttonOnly = { "removeToolButton 1" };
    const QStringList managerOnly = { "teardownBegin false", "teardownEnd" };
    // clang-format off
    //                                      classroom            manager                events
    QTest::newRow("with manager")        << Classroom::Normal << Manager::Present      << all;
    QTest::newRow("without manager")     << Classroom::Normal << Manager::None         << buttonOnly;
    // A manager deleted beforehand must leave the same trace as none at all, so the component may
    // not call one it saw earlier.
    QTest::newRow("manager gone first")  << Classroom::Normal << Manager::DeletedFirst << buttonOnly;
    // A master classroom has no button to remove, yet the manager is still told of the teardown.
    QTest::newRow("master with manager") << Classroom::Master << Manager::Present      << managerOnly;
    // clang-format on
}

void TestComponentPeekview::destructorOrder()
{
    QFETCH(Classroom, classroom);
    QFETCH(Manager, manager);
    QFETCH(QStringList, events);

    openClassroom(classroom);
    QStringList recorded;
    TestClassroom window(&recorded);
    QObject owner;
    QPointer<RecordingPptMgr> sharing;
    if (manager != Manager::None) {
        // A pool object of another kind comes first: the lookup takes the first IPptMgr.
        PluginManager::addObject(&owner);
        sharing = new RecordingPptMgr(&recorded, &owner);
        PluginManager::addObject(sharing);
    }
    auto *component = PeekviewLibrary::create(&window);
    QVERIFY(component);
    QPointer<ButtonForToolbar> button = window.vncButton();
    QPointer<PeekviewRecv> view = window.findChild<PeekviewRecv *>();
    if (manager == Manager::DeletedFirst) {
        // Its plug-in shut down before the classroom went.
        PluginManager::removeObject(sharing);
        delete sharing;
    }
    // Drops what construction recorded, such as the added button, so only the destructor's calls
    // are compared.
    recorded.clear();

    delete component;

    QCOMPARE(recorded, events);
    // The toolbar is still alive here, so it was the component that deleted the button.
    QVERIFY(!button);
    // The view belongs to the classroom window.
    QCOMPARE(view.isNull(), classroom == Classroom::Master);
    // Null in the rows where no manager was made or it was deleted early. Otherwise its parent is
    // null by now although it was created under the owner, so the test has to delete it.
    if (sharing) {
        QCOMPARE(sharing->parent(), nullptr);
        PluginManager::removeObject(sharing);
        delete sharing;
    }
    // The owner is a local object and must leave the pool before it goes out of scope.
    PluginManager::removeObject(&owner);
}

void TestComponentPeekview::viewFollowsClassroom()
{
    openClassroom(Classroom::Normal);
    QStringList events;
    TestClassroom window(&events);
    std::unique_ptr<ComponentInterface> component(PeekviewLibrary::create(&window));
    // Made after the view, so it starts out stacked above it; fitToClassroom() has to raise the
    // view to become the last child again.
    auto *other = new QWidget(&window);
    QPointer<PeekviewRecv> view = window.findChild<PeekviewRecv *>();
    QVERIFY(view);

    window.resize(800, 520);
    component->fitToClassroom();
    QCOMPARE(view->size(), QSize(800, 520));
    // Raised over the classroom's own widgets, the ones made after it included.
    QCOMPARE(window.children().last(), view.data());
    QVERIFY(other);

    // The classroom deletes its widgets, the view among them; the component keeps going.
    delete view;
    // With the view gone, this call and the destructor must both cope. The last event proves that
    // the destructor still reached the toolbar.
    component->fitToClassroom();
    component.reset();
    QCOMPARE(events.last(), QString("removeToolButton 1"));
}

void TestComponentPeekview::translationContexts()
{
    openClassroom(Classroom::Normal);
    RecordingTranslator translator;
    // Installed before the component is made, so that texts looked up in its constructor are
    // recorded as well.
    QCoreApplication::installTranslator(&translator);
    QStringList events;
    TestClassroom window(&events);
    std::unique_ptr<ComponentInterface> component(PeekviewLibrary::create(&window));
    // Has to be waiting before the click below, which returns only when the form's dialog has
    // ended.
    FormAnswerer answerer([](ConnectForm &form) { form.cancel->click(); });
    window.vncButton()->click();
    QVERIFY(answerer.answered());
    QCoreApplication::removeTranslator(&translator);

    const QSet<QString> expected {
        "ButtonPeekview | VNC",
        "ButtonPeekview | Connect to VNC Server",
        "PeekviewWidget | IP/Domain: ",
        "PeekviewWidget | Port: ",
        "PeekviewWidget | Password: ",
        "PeekviewWidget | Please input password",
        "PeekviewWidget | Make sure VNC server is built and well configured.<br>Please visit <a "
        "href='%1' style='color: #1cba77'>this guide</a> for detail.",
        "PeekviewWidget | Connect",
        "PeekviewWidget | Cancel",
    };
    // Qt and the shared widgets look up texts of their own, so only the library's two contexts are
    // compared. A missing text fails as much as an extra one.
    QSet<QString> ours;
    for (const QString &lookup : qAsConst(translator.lookups)) {
        if (lookup.startsWith("ButtonPeekview |") || lookup.startsWith("PeekviewWidget |"))
            ours.insert(lookup);
    }
    QCOMPARE(ours, expected);
    // Nothing of the library is looked up under another context of its own.
    for (const char *text : { "VNC", "Connect", "Cancel", "Port: " }) {
        for (const QString &lookup : qAsConst(translator.lookups)) {
            // The separator makes this a match of the whole text: "Connect" does not hit "Connect
            // to VNC Server". A hit under a third context is not among ours and fails.
            if (lookup.endsWith(QString(" | ") + text))
                QVERIFY2(ours.contains(lookup), qPrintable(lookup));
        }
    }
}

void TestComponentPeekview::exportsOnlyCreateComponent()
{
    QProcess nm;
    // Lists the dynamic symbols that the library defines itself and leaves out those it imports.
    nm.start("nm", { "-D", "--defined-only", PeekviewLibrary::path() });
    QVERIFY(nm.waitForFinished(10000));
    QCOMPARE(nm.exitCode(), 0);
    QStringList symbols;
    const QStringList lines = QString::fromLocal8Bit(nm.readAllStandardOutput()).split('\n');
    for (const QString &line : lines) {
        // A line holds an address, a type letter and the name, so the last field is the name. The
        // output's final line break leaves an empty line, which is skipped.
        const QStringList fields = line.split(' ', Qt::SkipEmptyParts);
        if (!fields.isEmpty())
            symbols << fields.last();
    }
    // The plain name also shows C linkage; a mangled one would not be found by the lookup that
    // PeekviewLibrary::create() makes.
    QCOMPARE(symbols, QStringList { "createComponent" });
}

VUN_TEST_MAIN(TestComponentPeekview)
#include "tst_componentpeekview.moc"
