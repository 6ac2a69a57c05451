#include "launchercommandline.h"

LauncherCommandLine::LauncherCommandLine(const QStringList &arguments, const QString &protocol)
{
    // An empty prefix would make every first argument a URL.
    if (arguments.size() > 1 && !protocol.isEmpty() && arguments.at(1).startsWith(protocol))
        url = arguments.at(1);
    restart = arguments.size() > 2 && arguments.at(2) == QLatin1String("Restart");
}
