#pragma once
// The main-shell plug-in's root object. The plug-in manager creates it through the plug-in
// loader and owns it; it creates the session manager and offers it in the object pool
// from initialize() until aboutToShutdown().

#include "extensionsystem.h"

class ImMgr;

class Lobby : public ExtensionSystem::IPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.vun.quorvel.plugin" FILE "lobby.json")

public:
    Lobby();
    ~Lobby() override;

    bool initialize(const QStringList &arguments, QString *errorString) override;
    void extensionsInitialized() override;
    bool delayedInitialize() override;
    ShutdownFlag aboutToShutdown() override;
    QObject *remoteCommand(const QStringList &options, const QString &workingDirectory,
                           const QStringList &arguments) override;

    ImMgr *sessionManager() const { return imMgr; }

private:
    ImMgr *imMgr = nullptr;
};
