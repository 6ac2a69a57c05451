#pragma once
// Plug-in loading of the launcher, on the GUI thread with the plug-in manager built.

#include <QStringList>

// The one plug-in folder: the launcher's canonical folder + "/plugins".
QStringList pluginPaths();

// Configures the plug-in manager and loads the plug-ins. Results: 0 started; 1 no plug-in
// named "Login"; -1 "Login" has an error before loading; -2 it has one after loading. Every
// result but 0 has shown a critical box. Errors of other plug-ins open the error overview
// (not blocking) and give 0.
int startPlugins();
