#include "loginplugin.h"

#include "corekit/settinglocalaccount.h"
#include "corekit/vunsettings.h"
#include "coursewarestandin.h"
#include "enginecore/coreenginecontrol.h"
#include "guestmeetingwindow.h"
#include "journal.h"
#include "logonkit.h"
#include "sharedui/imsignalobject.h"
#include "signinwindow.h"
#include "standinnotice.h"

#include <QApplication>
#include <QDebug>
#include <QTimer>

using VunEngine::CoreEngineControl;

namespace {

// A real engine has announced the new user before the login side hears of success; the
// shell's handler of that announcement moves the network cache to the user's folder, which
// the downloads its login road starts already use.
void deliverEngineAnnouncements()
{
    QCoreApplication::sendPostedEvents(VunEngine::CoreEngine::instance(), QEvent::MetaCall);
}

// Set while the process ends through exit(): this library's statics are destroyed before
// those of the Qt libraries it was loaded after, and Qt's own clean-up then deletes the
// plug-in's instance with the application object and the display half gone. Windows are
// not deleted then; the ending process takes them along.
bool processEnding = false;
struct ProcessEndMark
{
    ~ProcessEndMark() { processEnding = true; }
} processEndMark;

} // namespace

LoginPlugin::LoginPlugin() = default;

LoginPlugin::~LoginPlugin()
{
    if (processEnding)
        return;
    if (m_courseware)
        ExtensionSystem::PluginManager::removeObject(m_courseware);
    if (QCoreApplication::instance())
        deleteWindows();
}

void LoginPlugin::deleteWindows()
{
    delete m_window;
    delete m_meetingWindow;
}

bool LoginPlugin::initialize(const QStringList &, QString *)
{
    Journal::record(QStringLiteral("Login.initialize"));
    VunCourseAutoLogin::instance();
    // Also when the event loop ends without the plug-ins being shut down: the windows go
    // while the application object still exists.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &LoginPlugin::deleteWindows);
    connect(ImSignalObject::instance(), &ImSignalObject::guestSearchMeetingStart, this,
            &LoginPlugin::searchGuestMeeting);
    // Creating a meeting and previewing courseware belong to the service's classroom
    // plug-ins, which the offline demo does not have: notices say what would open.
    connect(ImSignalObject::instance(), &ImSignalObject::menuCreateOpenClass, this, [] {
        Journal::record(QStringLiteral("Login.createMeeting"));
        showStandInNotice(QApplication::activeWindow(), tr("Create Meeting"),
                          tr("A new meeting would start here, in the service's meeting room, "
                             "which is not part of this offline demo."));
    });
    m_courseware = new CoursewareStandIn(this);
    ExtensionSystem::PluginManager::addObject(m_courseware);
    return true;
}

void LoginPlugin::extensionsInitialized()
{
    // From the event loop, so that every plug-in has connected to the hub first.
    QTimer::singleShot(0, this, &LoginPlugin::start);
}

ExtensionSystem::IPlugin::ShutdownFlag LoginPlugin::aboutToShutdown()
{
    deleteWindows();
    if (m_courseware) {
        ExtensionSystem::PluginManager::removeObject(m_courseware);
        delete m_courseware;
        m_courseware = nullptr;
    }
    return SynchronousShutdown;
}

void LoginPlugin::start()
{
    const QString account = VunSettings::instance()
                                ->getSetting(QStringLiteral("demoAutoLogin"), QString())
                                .toString()
                                .trimmed();
    // The account signs in by itself only while its own "Auto login" setting is on.
    if (!account.isEmpty()
        && SettingLocalAccount::isAutoLogin(CoreEngineControl::demoUser(account).uid)) {
        signIn(account);
        return;
    }
    m_window = new SignInWindow;
    connect(m_window, &SignInWindow::signInRequested, this, &LoginPlugin::signIn);
    connect(m_window, &SignInWindow::guestRequested, this, &LoginPlugin::signInAsGuest);
    // Without a user the client has nothing to show.
    connect(m_window, &SignInWindow::cancelled, qApp, &QCoreApplication::quit,
            Qt::QueuedConnection);
    m_window->show();
}

void LoginPlugin::signIn(const QString &account)
{
    if (m_signedIn)
        return;
    m_signedIn = true;
    qInfo().noquote() << "demo sign-in:" << account;
    CoreEngineControl::signIn(CoreEngineControl::demoUser(account));
    deliverEngineAnnouncements();
    emit ImSignalObject::instance()->hasLogined();
}

void LoginPlugin::signInAsGuest()
{
    if (m_signedIn)
        return;
    m_signedIn = true;
    qInfo() << "demo guest sign-in";
    CoreEngineControl::signIn(CoreEngineControl::demoGuest());
    deliverEngineAnnouncements();
    emit ImSignalObject::instance()->guestLoginSucceed();
}

void LoginPlugin::searchGuestMeeting()
{
    if (m_meetingWindow) {
        m_meetingWindow->raise();
        m_meetingWindow->activateWindow();
        return;
    }
    m_meetingWindow = new GuestMeetingWindow;
    // A guest has no main window: without a meeting the client has nothing to show.
    connect(m_meetingWindow, &GuestMeetingWindow::cancelled, qApp, &QCoreApplication::quit,
            Qt::QueuedConnection);
    m_meetingWindow->show();
}
