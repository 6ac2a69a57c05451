#pragma once
// Asks the system not to scale the process for DPI (SetProcessDpiAwareness(0) from SHCore)
// and returns the report of what happened, for the log.

#include <QString>

QString applyDpiAwareness();
