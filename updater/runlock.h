#pragma once
// One update run at a time per installation: the second stage holds a lock file in the work
// folder for its whole run. A lock left by a run that was killed is taken over (its process no
// longer exists). Process-wide; called from the main thread at start-up and from the worker
// thread right before a new updater takes the run over.

#include <QString>

class RunLock
{
public:
    // The lock file's name in the work folder.
    static const QString fileName;

    // Takes the lock of `workDir` (giving up one held for another folder); false when another
    // running updater holds it.
    static bool acquire(const QString &workDir);
    // Gives the lock up; nothing when it is not held.
    static void release();
};
