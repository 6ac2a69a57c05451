#pragma once
// The crash handler (library `crashguard`).
//
// Init(dumpFolder) installs handlers for SIGSEGV, SIGABRT, SIGBUS, SIGFPE and SIGILL. On such
// a signal the handler writes "<pid>_<unique>.dmp" into the dump folder (signal, time and a
// backtrace, written with async-signal-safe calls only), then restores the default action
// and raises the signal again, so the process ends as it would have without the handler.
// The dump folder must exist. Init may be called again to move the folder.

#include <QString>

namespace Breakpad {

class CrashHandler
{
public:
    static CrashHandler *instance();

    // False when the folder path is too long or a handler cannot be installed.
    bool Init(const QString &dumpFolder);
    QString dumpFolder() const;

private:
    CrashHandler() = default;
    QString m_dumpFolder;
};

} // namespace Breakpad
