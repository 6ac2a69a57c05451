#pragma once
// The updater writes its run log through debug messages: tests install this handler to read
// them instead. Only debug messages are kept, in order, text only. Process-wide; install()
// once (initTestCase), clear() before each case.

#include <QStringList>

namespace DebugCapture {

void install();
void clear();
// The debug messages since the last clear().
QStringList &lines();

} // namespace DebugCapture
