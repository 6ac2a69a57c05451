/*
 * Finds the plug-in named "Login", loads everything, then sorts errors by whose they are. An error
 * of that plug-in ends the start with a nonzero result, which makes the caller quit the event
 * loop. Errors of others are only displayed.
 */
#include "pluginstart.h"

#include "criticalmessage.h"
#include "extensionsystem.h"
#include "startupobject.h"

#include <QApplication>
#include <QDir>

using ExtensionSystem::PluginManager;
using ExtensionSystem::PluginSpec;

QStringList pluginPaths()
{
    return { QDir(QCoreApplication::applicationDirPath()).canonicalPath()
             + QStringLiteral("/plugins") };
}

int startPlugins()
{
    PluginManager::setPluginIID(QStringLiteral("com.vun.quorvel.plugin"));
    PluginManager::setPluginPaths(pluginPaths());

    // The specs are listed before loadPlugins, so a missing or broken core plug-in stops the start
    // before anything is loaded.
    PluginSpec *coreSpec = nullptr;
    const QList<PluginSpec *> specs = PluginManager::plugins();
    for (PluginSpec *spec : specs) {
        if (spec->name() == QLatin1String("Login")) {
            coreSpec = spec;
            break;
        }
    }
    if (!coreSpec) {
        const QString folders
            = QDir::toNativeSeparators(PluginManager::pluginPaths().join(QLatin1Char(',')));
        showCriticalMessage(StartupObject::tr("Could not find Core plugin in: %1").arg(folders));
        return 1;
    }
    if (coreSpec->hasError()) {
        showCriticalMessage(
            StartupObject::tr("Failed to load core plugin: %1").arg(coreSpec->errorString()));
        return -1;
    }

    PluginManager::loadPlugins();
    // Asked again because loading itself can set an error on the spec.
    if (coreSpec->hasError()) {
        showCriticalMessage(
            StartupObject::tr("Failed to load core plugin: %1").arg(coreSpec->errorString()));
        return -2;
    }
    if (PluginManager::hasError()) {
        auto *errorOverview
            = new ExtensionSystem::PluginErrorOverview(QApplication::activeWindow());
        // Nobody keeps the pointer and show() returns at once, so the dialog has to free itself on
        // closing.
        errorOverview->setAttribute(Qt::WA_DeleteOnClose);
        errorOverview->setModal(true);
        errorOverview->show();
    }
    // Connected only on success, so a failed start quits without running shutdown through this
    // connection.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                     PluginManager::instance(), &PluginManager::shutdown);
    return 0;
}
