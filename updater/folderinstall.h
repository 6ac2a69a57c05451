#pragma once
// Copies a folder over another as one change: either every file of the source is in place
// afterwards, or the target is as it was before. The source's tree is walked with the rules of
// Utils::copyFolder (unchanged files, hidden entries, "KoLog.txt" and folders whose base name
// is "backup" or "fixupdate" are skipped; links are recreated with relative targets).
//
// No target file is ever missing, even when the process is killed half way: each new file is
// written beside its target under a leftover name (Utils::leftoverWord) and renamed over it;
// the replaced file is kept aside under another leftover name (a second link to it where the
// file system allows, else a copy of it; a folder in the way swaps names with the new file)
// until commit() drops it or the install is given up and puts it back. A put-back that fails
// leaves the target as it stands and the kept file under its leftover name: notRestored()
// names both. Leftovers of a run that was killed are removed by Utils::removeLeftoverFiles.
//
// One target may be named the last: every other entry, the files removed with remove() and
// the step given with it are done before it is renamed in, so that a kill before that rename
// leaves the last target as it was.
//
// A plain object of the calling thread; one use: run(), then commit() or (run() has already
// done it on failure) nothing.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

class FolderInstall
{
public:
    enum class Failure {
        None,
        DiskFull, // too little free space before the copy, or a write the disk refused
        FileInUse, // a target or one of its folders could not be replaced or created
        PackageDamaged, // a source file could not be read
        LastStepFailed, // the step before the last target gave the install up
    };

    FolderInstall(const QString &from, const QString &to);

    // Bytes the copy must be able to write on the target's disk beside what it needs for the
    // files themselves (and for the copies of replaced files where no second link can be
    // made): folders, the file system's own blocks.
    static const qint64 spaceMargin;

    // `target` is installed after everything else; `lastStep` runs right before it, once
    // every other entry is in place (false gives the install up). Without an entry for
    // `target` the step runs after the last entry.
    void setLast(const QString &target, std::function<bool()> lastStep);
    // Removes `target` (a file or a link) as part of the install: it is kept aside like a
    // replaced file, dropped by commit() and put back when the install is given up. Meant for
    // the last step; false (and the file stays) when it cannot be moved aside.
    bool remove(const QString &target);

    // Checks the free space of the target's disk against the files to write (plus
    // spaceMargin), then copies. On failure everything copied so far is put back and false
    // is returned; failure() and failedPath() tell why.
    bool run();
    // Makes the copy final: the replaced files kept aside are deleted (a file that is still in
    // use stays as a leftover).
    void commit();

    Failure failure() const { return m_failure; }
    // The file or folder the copy failed on (the target's folder for a full disk).
    QString failedPath() const { return m_failedPath; }
    // The targets a given-up install could not put back, each with the name its kept file
    // stays under.
    QList<QPair<QString, QString>> notRestored() const { return m_notRestored; }
    // Bytes the files to write need, the kept copies of replaced files included where they
    // are copies; known after run().
    qint64 bytesNeeded() const { return m_bytesNeeded; }

private:
    enum class Kind { File, Link, Folder };
    struct Entry
    {
        Kind kind;
        QString source;
        QString target;
    };
    // A target changed by the copy: `aside` holds the replaced (or removed) file, empty for
    // an added one; `swapped`: a folder that swapped names with the new file.
    struct Change
    {
        QString target;
        QString aside;
        bool swapped = false;
    };

    bool plan(const QString &from, const QString &to);
    // Whether replaced files can be kept as second links on the targets' file system.
    bool keptAsLinks() const;
    bool installFolder(const QString &target);
    bool installEntry(const Entry &entry);
    // Writes the entry's new file (or link) beside its target; its name, empty on failure.
    QString prepare(const Entry &entry);
    bool writeCopy(const QString &source, const QString &temporary, Failure readFailure);
    bool keepAside(const QString &target, const QString &aside);
    bool replace(const QString &temporary, const QString &target);
    bool runLastStep();
    void rollback();
    bool restoreRemoved(const Change &change);
    void fail(Failure failure, const QString &path);

    QString m_from;
    QString m_to;
    QList<Entry> m_entries;
    QList<Change> m_changes;
    QStringList m_createdFolders;
    QString m_last;
    std::function<bool()> m_lastStep;
    QList<QPair<QString, QString>> m_notRestored;
    qint64 m_bytesNeeded = 0;
    // The files the copy replaces: their bytes, and the first of them.
    qint64 m_replacedBytes = 0;
    QString m_firstReplaced;
    Failure m_failure = Failure::None;
    QString m_failedPath;
};
