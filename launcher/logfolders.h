#pragma once
// The launcher's log and dump folders: AppData + "/log" and AppData + "/dump", in native
// separators. The application name must be set before the first call.

#include <QString>

QString logFolder();
QString dumpFolder();
