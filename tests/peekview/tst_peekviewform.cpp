// The connect form as a user meets it through the VNC button of a classroom: its first
// state, what may be typed, when Connect can be used, the keys that stay in the form, the
// toggle of a click, and a classroom that deletes the component or the dialog meanwhile.

#include "commandhub.h"
#include "corekit/buttonfortoolbar.h"
#include "corekit/componentinterface.h"
#include "corekit/vunutils.h"
#include "extensionsystem.h"
#include "peekviewtestkit.h"
#include "testenv.h"
#include "widgetkit/vundialog.h"
#include "windowaudit.h"

#include <QDirIterator>
#include <QLabel>

using ExtensionSystem::PluginManager;

namespace {

// A normal classroom with the component and a recording sharing manager in the pool.
struct Host
{
    // Members are built in the order they are declared, so events exists before window and manager
    // take its address, and it is destroyed after both of them.
    explicit Host(bool withManager = true)
        : window(&events)
        , manager(&events)
    {
        Model::open(4711, 101);
        // The component looks the manager up once, while it is made.
        if (withManager)
            PluginManager::addObject(&manager);
        component.reset(PeekviewLibrary::create(&window));
        // The manager is a member of this Host and would leave a dangling pointer in the pool once
        // the test ends, so it is taken out as soon as the component has been made.
        if (withManager)
            PluginManager::removeObject(&manager);
        button = window.vncButton();
        window.show();
    }
    // This body runs before any member is destroyed, so the model is closed while the component,
    // the manager and the window still exist.
    ~Host() { Model::close(); }

    // Clicks the VNC button; `handler` acts on the form should one open. Whether a form
    // opened.
    bool click(const FormAnswerer::Handler &handler)
    {
        // The answerer has to exist before the click: click() emits its signal synchronously and
        // the form is answered inside that call, which is why answered() can be read straight
        // afterwards.
        FormAnswerer answerer(handler);
        button->click();
        answerer.disarm();
        // qFail() records the failure but does not leave this function, so the caller still gets
        // its result and goes on.
        if (answerer.leftOpen())
            QTest::qFail("the form was left open", __FILE__, __LINE__);
        return answerer.answered();
    }

    // Keeps the entries that contain this text, in the order they were recorded, so tests can
    // compare what was sent without the other classroom events.
    QStringList shown() const { return events.filter("showRemoteScreen"); }

    QStringList events;
    TestClassroom window;
    RecordingPptMgr manager;
    // Declared after window and manager, so it is destroyed before them.
    std::unique_ptr<ComponentInterface> component;
    // Turns null by itself when the button is deleted, which classroomDeletesWhileOpen() uses to
    // see whether the button went with the component.
    QPointer<ButtonForToolbar> button;
};

} // namespace

class TestPeekviewForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        WindowAudit::applyClientLooks();
        // Made before the first Host, which uses the pool through static functions, and shared by
        // all test functions.
        m_plugins = std::make_unique<PluginManager>();
    }

    void firstState();
    void addressAndPort_data();
    void addressAndPort();
    void passwordAtMostEightCharacters();
    void returnClicksConnectOnlyWhenEnabled();
    void escapeStaysInTheForm();
    void toggleRoad();
    void withoutSharingManager();
    void classroomDeletesWhileOpen_data();
    void classroomDeletesWhileOpen();

private:
    std::unique_ptr<PluginManager> m_plugins;
};

// A failing check inside the handler returns from the lambda alone and skips the Cancel at its
// end, so click() still has to look for a form left open.
void TestPeekviewForm::firstState()
{
    Host host;
    QVERIFY(host.button);
    const bool opened = host.click([&](ConnectForm &form) {
        QCOMPARE(form.dialog->title(), QString("Connect to VNC Server"));
        QVERIFY(form.dialog->isDarkTitle());
        QCOMPARE(form.dialog->parentWidget(), &host.window);
        // This must be the latest event at the moment the handler runs, so nothing else may be
        // recorded between attaching the dialog and showing it.
        QCOMPARE(host.events.last(), QString("attachDialog 3"));
        QCOMPARE(form.form->size(), QSize(420, 260));
        QCOMPARE(form.ip->text(), QString());
        QCOMPARE(form.port->text(), QString("5900"));
        QCOMPARE(form.password->text(), QString());
        QCOMPARE(form.password->placeholderText(), QString("Please input password"));
        QCOMPARE(form.password->echoMode(), QLineEdit::Password);
        QVERIFY(!form.password->testAttribute(Qt::WA_InputMethodEnabled));
        // The port is already filled in, so it is the empty address that keeps Connect disabled
        // here.
        QVERIFY(!form.connect->isEnabled());
        QVERIFY(form.connect->isDefault());
        QCOMPARE(form.connect->text(), QString("Connect"));
        QCOMPARE(form.cancel->text(), QString("Cancel"));
        auto *help = form.form->findChild<QLabel *>("helpLabel");
        QVERIFY(help);
        QVERIFY(help->openExternalLinks());
        // The searched text ends at the quote that closes the address, so further attributes of
        // the link do not matter.
        QVERIFY(help->text().contains("<a href='" + VunUtils::genQuorvelUrl(8) + "'"));

        VUN_AUDIT_WINDOW(form.dialog);

        // Typing an address makes Connect usable; the password may stay empty.
        ConnectForm::type(form.ip, "10.0.0.5");
        QVERIFY(form.connect->isEnabled());
        // The second audit covers the look with Connect enabled; the first one saw it disabled.
        VUN_AUDIT_WINDOW(form.dialog);
        form.cancel->click();
    });
    QVERIFY(opened);
    QCOMPARE(host.shown(), QStringList());
}

// The first two columns are what is typed, the next two what the edits show afterwards, and the
// last whether Connect is then enabled. Characters can be refused while typing, and text that was
// accepted can still leave Connect disabled.
void TestPeekviewForm::addressAndPort_data()
{
    QTest::addColumn<QString>("typedAddress");
    QTest::addColumn<QString>("typedPort");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("port");
    QTest::addColumn<bool>("connect");

    // clang-format off
    //                                typed address         typed port  address              port     connect
    QTest::newRow("complete")      << "10.0.0.5"         << "5900"   << "10.0.0.5"        << "5900"  << true;
    QTest::newRow("unfinished")    << "10.0.0"           << "5900"   << "10.0.0"          << "5900"  << false;
    QTest::newRow("trailing dot")  << "10.0.0."          << "5900"   << "10.0.0."         << "5900"  << false;
    QTest::newRow("no address")    << ""                 << "5900"   << ""                << "5900"  << false;
    QTest::newRow("no port")       << "10.0.0.5"         << ""       << "10.0.0.5"        << ""      << false;
    QTest::newRow("highest port")  << "10.0.0.5"         << "65535"  << "10.0.0.5"        << "65535" << true;
    // Five digits fit into the edit, so 65536 stays visible and only the range check disables
    // Connect. Together with 65535, 0 and 1 this pins both ends of the usable range.
    QTest::newRow("port too high") << "10.0.0.5"         << "65536"  << "10.0.0.5"        << "65536" << false;
    QTest::newRow("port 0")        << "10.0.0.5"         << "0"      << "10.0.0.5"        << "0"     << false;
    QTest::newRow("port 1")        << "10.0.0.5"         << "1"      << "10.0.0.5"        << "1"     << true;
    QTest::newRow("top address")   << "255.255.255.255"  << "5901"   << "255.255.255.255" << "5901"  << true;
    QTest::newRow("part over 255") << "10.0.0.256"       << "5900"   << "10.0.0.25"       << "5900"  << true;
    QTest::newRow("letters")       << "1a0.0.b0.5x"      << "5900"   << "10.0.0.5"        << "5900"  << true;
    // The dot is refused as well as the letters, because no digit stands before it; the edit stays
    // empty.
    QTest::newRow("domain name")   << "vnc.example"      << "5900"   << ""                << "5900"  << false;
    QTest::newRow("port letters")  << "10.0.0.5"         << "59x01"  << "10.0.0.5"        << "5901"  << true;
    // The sixth digit is dropped, and the remaining 59000 lies within the range.
    QTest::newRow("six digits")    << "10.0.0.5"         << "590000" << "10.0.0.5"        << "59000" << true;
    // clang-format on
}

void TestPeekviewForm::addressAndPort()
{
    QFETCH(QString, typedAddress);
    QFETCH(QString, typedPort);
    QFETCH(QString, address);
    QFETCH(QString, port);
    QFETCH(bool, connect);

    Host host;
    // The state is copied out and compared after the form has closed, so a mismatch ends the test
    // function itself and not just the handler.
    QString shownAddress, shownPort;
    bool enabled = false;
    QVERIFY(host.click([&](ConnectForm &form) {
        ConnectForm::type(form.ip, typedAddress);
        // Typing replaces the preset 5900 instead of adding to it: the "no port" row ends with an
        // empty edit.
        ConnectForm::type(form.port, typedPort);
        shownAddress = form.ip->text();
        shownPort = form.port->text();
        enabled = form.connect->isEnabled();
        // A disabled Connect sends nothing even when clicked.
        form.connect->click();
        // An enabled Connect has already closed the dialog; a disabled one leaves it open, and it
        // must be cancelled or click() reports it.
        if (form.dialog->isVisible())
            form.cancel->click();
    }));
    QCOMPARE(shownAddress, address);
    QCOMPARE(shownPort, port);
    QCOMPARE(enabled, connect);
    const QStringList sent = connect
        ? QStringList { "showRemoteScreen " + address + ' ' + port + ' ' }
        : QStringList();
    QCOMPARE(host.shown(), sent);
}

// VNC authentication uses at most eight characters of a password. Nine are typed, the ninth must
// not appear in the edit, and the shortened text is what gets sent.
void TestPeekviewForm::passwordAtMostEightCharacters()
{
    Host host;
    QVERIFY(host.click([&](ConnectForm &form) {
        ConnectForm::type(form.ip, "10.0.0.5");
        ConnectForm::type(form.password, "123456789");
        QCOMPARE(form.password->text(), QString("12345678"));
        form.connect->click();
    }));
    QCOMPARE(host.shown(), QStringList { "showRemoteScreen 10.0.0.5 5900 12345678" });
}

void TestPeekviewForm::returnClicksConnectOnlyWhenEnabled()
{
    Host host;
    bool stayedOpen = false;
    QVERIFY(host.click([&](ConnectForm &form) {
        // Keys go to the focused edit first and on to the form.
        form.ip->setFocus();
        // Return and the keypad's Enter are different key codes. The address is still empty, so
        // Connect is disabled and neither key may close the form.
        QTest::keyClick(form.ip, Qt::Key_Return);
        QTest::keyClick(form.ip, Qt::Key_Enter);
        stayedOpen = form.dialog->isVisible();
        ConnectForm::type(form.ip, "10.0.0.7");
        // The handler never clicks Connect itself, so the line found in shown() can only come from
        // this key.
        QTest::keyClick(form.ip, Qt::Key_Return);
    }));
    QVERIFY(stayedOpen);
    QCOMPARE(host.shown(), QStringList { "showRemoteScreen 10.0.0.7 5900 " });
}

void TestPeekviewForm::escapeStaysInTheForm()
{
    Host host;
    bool stayedOpen = false;
    QVERIFY(host.click([&](ConnectForm &form) {
        ConnectForm::type(form.ip, "10.0.0.5");
        // An edit passes a key it does not use on to its parent, so Escape is tried from both
        // kinds of edit and on the form itself.
        QTest::keyClick(form.ip, Qt::Key_Escape);
        QTest::keyClick(form.password, Qt::Key_Escape);
        QTest::keyClick(form.form, Qt::Key_Escape);
        stayedOpen = form.dialog->isVisible() && form.dialog->result() == 0;
        form.connect->click();
    }));
    QVERIFY(stayedOpen);
    // Only Connect ended the dialog.
    QCOMPARE(host.shown(), QStringList { "showRemoteScreen 10.0.0.5 5900 " });
}

// One Host serves all the clicks, because both the toggle and the kept values live on between
// them.
void TestPeekviewForm::toggleRoad()
{
    Host host;
    MessageLog log;
    // Exactly eight characters, so the edit does not shorten it and the searches at the end look
    // for the text that was really sent.
    const QString password = "pA55:w0r";

    QVERIFY(host.click([&](ConnectForm &form) {
        ConnectForm::type(form.ip, "10.0.0.5");
        ConnectForm::type(form.port, "5901");
        ConnectForm::type(form.password, password);
        QVERIFY(!form.password->displayText().contains(password));
        form.connect->click();
    }));
    QCOMPARE(host.shown(), QStringList { "showRemoteScreen 10.0.0.5 5901 " + password });

    // The share is shown: the next click stops it and opens no form.
    QVERIFY(!host.click([](ConnectForm &form) { form.cancel->click(); }));
    // Stopping is sent as an empty address, port 0 and an empty password, hence two spaces before
    // the 0 and one after it.
    QCOMPARE(host.shown().last(), QString("showRemoteScreen  0 "));

    // The one after shows the kept values; Cancel keeps them and sends nothing.
    for (int round = 0; round < 2; ++round) {
        QStringList values;
        QVERIFY(host.click([&](ConnectForm &form) {
            values << form.ip->text() << form.port->text() << form.password->text();
            QVERIFY(form.connect->isEnabled());
            form.cancel->click();
        }));
        // The extra parentheses keep the preprocessor from splitting the braced list at its
        // commas.
        QCOMPARE(values, (QStringList { "10.0.0.5", "5901", password }));
    }
    // One line from connecting and one from stopping; the cancelled rounds added none.
    QCOMPARE(host.shown().size(), 2);

    // The password reaches no log line and no file.
    for (const QString &line : log.all())
        QVERIFY2(!line.contains(password), qPrintable(line));
    // Hidden files are included because settings are often stored in dot files.
    QDirIterator files(TestEnv::home(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly))
            QVERIFY2(!file.readAll().contains(password.toUtf8()), qPrintable(file.fileName()));
    }
}

void TestPeekviewForm::withoutSharingManager()
{
    Host host(false);
    MessageLog log;
    for (int round = 0; round < 2; ++round) {
        QString kept;
        // The form has to open in the second round too: nothing was started, so this click must
        // not count as a stop.
        QVERIFY(host.click([&](ConnectForm &form) {
            kept = form.ip->text();
            ConnectForm::type(form.ip, "10.0.0.9");
            form.connect->click();
        }));
        // The values are kept even though nothing could be started.
        QCOMPARE(kept, round == 0 ? QString() : QString("10.0.0.9"));
    }
    QCOMPARE(log.peekview(),
             (QStringList { "W SharingWidgetMgr is null", "W SharingWidgetMgr is null" }));
    // The places are compared literally, number included, so moving the statement that logs the
    // warning means changing this expectation.
    QCOMPARE(log.peekviewPlaces(),
             (QStringList { "componentPeekview:87", "componentPeekview:87" }));
    QCOMPARE(host.shown(), QStringList());
}

void TestPeekviewForm::classroomDeletesWhileOpen_data()
{
    QTest::addColumn<bool>("component");
    QTest::addColumn<QStringList>("events");

    // clang-format off
    //                            component  events after the click
    QTest::newRow("component") << true    << QStringList { "removeToolButton 1", "teardownBegin false", "teardownEnd" };
    QTest::newRow("dialog")    << false   << QStringList();
    // clang-format on
}

void TestPeekviewForm::classroomDeletesWhileOpen()
{
    QFETCH(bool, component);
    QFETCH(QStringList, events);

    Host host;
    MessageLog log;
    QPointer<VunDialog> dialog;
    QVERIFY(host.click([&](ConnectForm &form) {
        dialog = form.dialog;
        ConnectForm::type(form.ip, "10.0.0.5");
        // Drops what opening the form recorded, so the later comparison sees only events from the
        // deletion onwards.
        host.events.clear();
        // Both deletions happen while the click that opened the form is still running. reset()
        // also empties the unique_ptr, so ~Host() does not delete the component again.
        if (component)
            host.component.reset();
        else
            delete form.dialog;
    }));
    // The click came back without acting on what is gone: nothing was started.
    QCOMPARE(host.events, events);
    // Deleting the component takes its button along; deleting only the dialog leaves the button,
    // which is clicked again below.
    QCOMPARE(host.button.isNull(), component);
    QCOMPARE(log.peekview(),
             QStringList { "W vnc connect form closed after its component or dialog went" });
    // Objects given to deleteLater() wait for this event type, so it is delivered explicitly
    // before the dialog is expected to be gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!dialog);

    // Only the dialog row still has a button to click. Starting from "unset" tells an edit seen
    // empty from a handler that never ran.
    if (!component) {
        // The values of a form that went were never kept.
        QString kept = "unset";
        QVERIFY(host.click([&](ConnectForm &form) {
            kept = form.ip->text();
            form.cancel->click();
        }));
        QCOMPARE(kept, QString());
    }
}

VUN_TEST_MAIN(TestPeekviewForm)
#include "tst_peekviewform.moc"
