#pragma once
// Log set-up of the launcher's process. initLog is called once by main on the GUI thread.

#include <QString>

void initLog(const QString &appName, const QString &version);
