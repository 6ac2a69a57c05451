#pragma once
// One update run at a time per installation and per work folder. The second stage holds, for
// its whole run, a lock file in the installation folder (shared by every user who updates that
// installation) and one in its work folder (shared by the runs of one user over several
// installations). The locks are the system's advisory file locks: they end with the process
// that holds them, so the file a killed run leaves keeps nobody out.
//
// The installation's lock file is shared with other users: it is opened without following
// links, only as a plain file, and only a file this run creates is made readable by all (the
// lock needs no more); an existing one keeps its mode. A name that holds anything else, or a
// file this user may not open, counts as held: going on without the lock could let a second
// run install under another. Where this user cannot create the file (an installation it
// cannot write to), the run goes on with the work folder's lock alone: it cannot change the
// installation's files either.
//
// Process-wide; called from the main thread at start-up (by both stages: the first stage
// holds the locks while it refills the deploy folder) and from the worker thread right before
// a new updater takes the run over.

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
