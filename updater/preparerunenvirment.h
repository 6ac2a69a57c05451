#pragma once
// The first stage's self-copy: fills the deploy folder beside the installed updater (here
// `installPath`/"VunUpdater.deploy") with the updater and the runtime it needs beside it (the
// platform layer names the folder and the runtime), taken from the installation folder, and starts
// that copy with the second-stage JSON argument. The copy can then replace every file of the
// installation, the updater's own files included.
//
// One instance per process (instance()), made on the main thread by the start-up after the
// run's arguments have been taken; its construction empties the deploy folder. release()
// deletes it; otherwise it is deleted when the process exits.

#include <QObject>
#include <QString>
#include <QStringList>

class PrepareRunEnvirment : public QObject
{
    Q_OBJECT

public:
    static PrepareRunEnvirment *instance();
    static void release();

    // Up to 3 attempts of filling the deploy folder; false when all failed.
    bool copy();
    // Starts the copied updater detached with the option "-call"; whether it started.
    bool callUpdater();

    QStringList deployFiles;
    QStringList deployDirs;
    QString installPath;
    QString deployDir;

private:
    PrepareRunEnvirment();
    bool copyOnce();
};
