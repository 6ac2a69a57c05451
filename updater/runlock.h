#pragma once
// One update run at a time per installation and per work folder. The second stage holds, for
// its whole run, a lock file in the installation folder (shared by every user who updates that
// installation) and one in its work folder (shared by the runs of one user over several
// installations). The locks are the system's advisory file locks: they end with the process
// that holds them, so the file a killed run leaves keeps nobody out.
//
// The installation's lock file is shared with other users: it is opened without following
// links, only as a plain file, and made readable by all (the lock needs no more). Where this
// user cannot create it (an installation it cannot write to), the run goes on with the work
// folder's lock alone: it cannot change the installation's files either.
//
// Process-wide; called from the main thread at start-up and from the worker thread right
// before a new updater takes the run over.

#include <QString>

class RunLock
{
public:
    // The lock file's name in the installation folder and in the work folder.
    static const QString fileName;

    // Takes the locks of `installPath` and `workDir` (giving up those held for other folders);
    // false, with nothing held, when another running updater holds either.
    static bool acquire(const QString &installPath, const QString &workDir);
    // Gives both locks up and removes their files; nothing when none is held.
    static void release();
};
