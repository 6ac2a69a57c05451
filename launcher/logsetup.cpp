#include "logsetup.h"

// Interim: the log writer is not built yet, so nothing is opened or installed.
void initLog(const QString &appName, const QString &version)
{
    Q_UNUSED(appName);
    Q_UNUSED(version);
}
