/*
 * Creates the session manager, routes the login and environment-check signals to it, and at
 * shutdown releases it before the shared objects.
 */
#include "lobby.h"

#include "corekit.h"
#include "immgr.h"
#include "setupguide.h"
#include "sharedui.h"
#include "widgetkit.h"

using ExtensionSystem::PluginManager;

Lobby::Lobby() = default;

Lobby::~Lobby()
{
    // Deletion is left to the event loop, so events still being handled can finish with the
    // object.
    if (imMgr) {
        imMgr->deleteLater();
        imMgr = nullptr;
    }
}

bool Lobby::initialize(const QStringList &, QString *)
{
    imMgr = new ImMgr;
    connect(ImSignalObject::instance(), &ImSignalObject::hasLogined, imMgr, &ImMgr::onLoginSucceed);
    connect(ImSignalObject::instance(), &ImSignalObject::guestLoginSucceed, imMgr,
            &ImMgr::onGuestLoginSucceed);
    connect(EnvCheckAgent::instance(), &EnvCheckAgent::signalShowMainWindow, imMgr,
            &ImMgr::showMainWindow);
    PluginManager::addObject(imMgr);
    return true;
}

void Lobby::extensionsInitialized() { }

bool Lobby::delayedInitialize()
{
    return true;
}

ExtensionSystem::IPlugin::ShutdownFlag Lobby::aboutToShutdown()
{
    // Needs an earlier initialize(), as imMgr is used untested. The manager is released while it
    // is still in the pool and the signal hub still exists; the shared objects follow.
    imMgr->release();
    PluginManager::removeObject(imMgr);
    ImSignalObject::release();
    VunSettings::release();
    EmoteManager::release();
    return SynchronousShutdown;
}

QObject *Lobby::remoteCommand(const QStringList &, const QString &, const QStringList &)
{
    return nullptr;
}
