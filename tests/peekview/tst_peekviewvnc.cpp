// End to end: a classroom host loads the component, whose form connects a sharing manager
// over libvncclient to a real VNC server (Xtigervnc) on 127.0.0.1; the remote-screen view
// shows the server's root window; the next click ends the connection.
//
// With VUN_PEEKVIEW_GRABS set to a folder, the classroom with its VNC button, the form and
// the classroom showing the remote screen are saved there as "classroom.png", "form.png"
// and "view.png".

#include "boardpainter/peekviewrecv.h"
#include "commandhub.h"
#include "corekit/buttonfortoolbar.h"
#include "corekit/componentinterface.h"
#include "extensionsystem.h"
#include "peekviewtestkit.h"
#include "testenv.h"
#include "vncsharingmanager.h"
#include "vnctestserver.h"
#include "widgetkit/vundialog.h"

using ExtensionSystem::PluginManager;

namespace {

const QString kPassword = "s3cret!8";
const QColor kRoot("#3366cc");
const QColor kNextRoot("#cc6633");

// A classroom with the component and the VNC sharing manager in the pool.
struct Host
{
    Host()
        : window(&events)
        , manager(&window)
    {
        Model::open(4711, 101);
        PluginManager::addObject(&manager);
        component.reset(PeekviewLibrary::create(&window));
        PluginManager::removeObject(&manager);
        window.resize(640, 400);
        window.show();
    }
    ~Host()
    {
        component.reset();
        Model::close();
    }

    bool click(const FormAnswerer::Handler &handler)
    {
        FormAnswerer answerer(handler);
        window.vncButton()->click();
        answerer.disarm();
        return answerer.answered() && !answerer.leftOpen();
    }

    QStringList events;
    TestClassroom window;
    VncSharingManager manager;
    std::unique_ptr<ComponentInterface> component;
};

void saveGrab(QWidget *widget, const QString &name)
{
    const QString folder = qEnvironmentVariable("VUN_PEEKVIEW_GRABS");
    if (!folder.isEmpty())
        widget->grab().save(folder + '/' + name);
}

// The colour in the middle of a picture.
QColor middle(const QImage &image)
{
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

} // namespace

class TestPeekviewVnc : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void wrongPasswordGivesNoPicture();
    void connectShowsTheRemoteScreen();
    void cleanupTestCase()
    {
        m_server.stop();
        // Shown by ctest when something failed.
        qInfo("VNC server log:\n%s", qPrintable(m_server.log()));
    }

private:
    bool connectForm(Host &host, const QString &password);

    std::unique_ptr<PluginManager> m_plugins;
    VncTestServer m_server;
};

void TestPeekviewVnc::initTestCase()
{
    m_plugins = std::make_unique<PluginManager>();
    QVERIFY2(m_server.start(kPassword), qPrintable(m_server.errorString()));
    QVERIFY(m_server.setRootColour(kRoot));
}

bool TestPeekviewVnc::connectForm(Host &host, const QString &password)
{
    return host.click([&](ConnectForm &form) {
        ConnectForm::type(form.ip, "127.0.0.1");
        ConnectForm::type(form.port, QString::number(m_server.port()));
        ConnectForm::type(form.password, password);
        saveGrab(form.dialog, "form.png");
        form.connect->click();
    });
}

void TestPeekviewVnc::wrongPasswordGivesNoPicture()
{
    Host host;
    QVERIFY(connectForm(host, "wrong-pw"));
    QTRY_COMPARE_WITH_TIMEOUT(host.manager.endedSessions(), 1, 10000);
    QCOMPARE(host.manager.establishedSessions(), 0);
    QVERIFY(!host.manager.findShare("VNC"));
    PeekviewRecv *view = host.manager.view();
    QVERIFY(view);
    QVERIFY(!view->hasFrame());
    QTRY_VERIFY_WITH_TIMEOUT(m_server.log().contains(": Authentication failure"), 10000);

    // No share: the next click opens the form again, with the values tried.
    QString kept;
    QVERIFY(host.click([&](ConnectForm &form) {
        kept = form.ip->text();
        form.cancel->click();
    }));
    QCOMPARE(kept, QString("127.0.0.1"));
}

void TestPeekviewVnc::connectShowsTheRemoteScreen()
{
    Host host;
    saveGrab(&host.window, "classroom.png");
    const QString closed = "Connections: closed: 127.0.0.1::";
    const int closedBefore = m_server.log().count(closed);
    QVERIFY(connectForm(host, kPassword));
    QTRY_VERIFY_WITH_TIMEOUT(host.manager.findShare("VNC"), 10000);
    PeekviewRecv *view = host.manager.view();
    QVERIFY(view);
    QTRY_VERIFY_WITH_TIMEOUT(view->hasFrame(), 10000);
    QCOMPARE(view->frame().size(), QSize(320, 200));
    QCOMPARE(middle(view->frame()), kRoot);

    // The classroom lays the view over its window; what it draws is the remote screen.
    host.component->fitToClassroom();
    QCOMPARE(view->size(), host.window.size());
    QVERIFY(view->isVisible());
    QCOMPARE(middle(view->grab().toImage()), kRoot);

    // The picture follows the server.
    QVERIFY(m_server.setRootColour(kNextRoot));
    QTRY_COMPARE_WITH_TIMEOUT(middle(view->frame()), kNextRoot, 10000);
    view->repaint();
    saveGrab(&host.window, "view.png");

    // The share is shown: the next click ends the connection without a form.
    QVERIFY(!host.click([](ConnectForm &form) { form.cancel->click(); }));
    QVERIFY(!host.manager.findShare("VNC"));
    QVERIFY(!view->hasFrame());
    QTRY_COMPARE_WITH_TIMEOUT(host.manager.endedSessions(), 1, 10000);
    QCOMPARE(host.manager.establishedSessions(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(m_server.log().count(closed), closedBefore + 1, 10000);
    QVERIFY(m_server.log().contains(": Clean disconnection"));
    QCOMPARE(host.manager.calls(),
             (QStringList { QString("showRemoteScreen 127.0.0.1 %1").arg(m_server.port()),
                            "showRemoteScreen  0" }));
}

VUN_TEST_MAIN(TestPeekviewVnc)
#include "tst_peekviewvnc.moc"
