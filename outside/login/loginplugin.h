#pragma once
// The stand-in login side. Once every plug-in is initialised it signs in the account named
// by the setting "demoAutoLogin" at once while that account's auto login is on
// (SettingLocalAccount), or else shows SignInWindow. A sign-in sets the core
// engine's user from demo data and reports it on the signal hub (hasLogined, or
// guestLoginSucceed for a guest). Closing the window without signing in quits the client.
// When the shell asks for a guest's meeting search (guestSearchMeetingStart), it shows
// GuestMeetingWindow; giving that up quits the client too. It also creates the login
// library's VunCourseAutoLogin at once, so that URLs handed over by later starts are taken
// from the beginning. Offline it also stands for the service's classroom side: a request to
// create a meeting shows a notice, and a CoursewareStandIn in the plug-in pool answers
// previews. Its windows are deleted on shut-down, when the event loop ends, or
// with the plug-in while the application object exists; never while the process ends through
// exit().

#include "extensionsystem.h"

#include <QPointer>

class CoursewareStandIn;
class GuestMeetingWindow;
class SignInWindow;

class LoginPlugin : public ExtensionSystem::IPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.vun.quorvel.plugin" FILE "login.json")

public:
    LoginPlugin();
    ~LoginPlugin() override;

    bool initialize(const QStringList &arguments, QString *errorString) override;
    void extensionsInitialized() override;
    ShutdownFlag aboutToShutdown() override;

private:
    void start();
    void signIn(const QString &account);
    void signInAsGuest();
    void searchGuestMeeting();
    void deleteWindows();

    QPointer<SignInWindow> m_window;
    QPointer<GuestMeetingWindow> m_meetingWindow;
    CoursewareStandIn *m_courseware = nullptr; // a child; in the plug-in pool while running
    bool m_signedIn = false;
};
