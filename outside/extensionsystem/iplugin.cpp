/*
 * Supplies the plug-in base class's default bodies; remoteCommand ignores what it is given and
 * answers with null.
 */
#include "extensionsystem.h"

namespace ExtensionSystem {

IPlugin::IPlugin() = default;

IPlugin::~IPlugin() = default;

QObject *IPlugin::remoteCommand(const QStringList &options, const QString &workingDirectory,
                                const QStringList &arguments)
{
    Q_UNUSED(options);
    Q_UNUSED(workingDirectory);
    Q_UNUSED(arguments);
    return nullptr;
}

} // namespace ExtensionSystem
