/*
 * Runs the plug-in start inside the event loop, where quit() takes effect.
 */
#include "startupobject.h"

#include "pluginstart.h"

#include <QCoreApplication>

void StartupObject::delayedInit()
{
    if (startPlugins() != 0)
        QCoreApplication::quit();
}
