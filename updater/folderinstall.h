#pragma once
// Copies a folder over another as one change: either every file of the source is in place
// afterwards, or the target is as it was before. The source's tree is walked with the rules of
// Utils::copyFolder (unchanged files, hidden entries, "KoLog.txt" and folders whose base name
// is "backup" or "fixupdate" are skipped; links are recreated with relative targets).
//
// No target file is ever missing, even when the process is killed half way: each new file is
// written beside its target under a leftover name (Utils::leftoverWord) and renamed over it;
// the replaced file is kept aside under another leftover name (a second link to it where the
// file system allows, else moved aside) until commit() drops it or rollback() puts it back.
// Leftovers of a run that was killed are removed by Utils::removeLeftoverFiles.
//
// A plain object of the calling thread; one use: run(), then commit() or (run() has already
// done it on failure) nothing.

#include <QList>
#include <QString>
#include <QStringList>

class FolderInstall
{
public:
    enum class Failure {
        None,
        DiskFull, // too little free space before the copy, or a write the disk refused
        FileInUse, // a target or one of its folders could not be replaced or created
        PackageDamaged, // a source file could not be read
    };

    FolderInstall(const QString &from, const QString &to);

    // Bytes the copy must be able to write on the target's disk beside what it needs for the
    // files themselves: folders, the copies of replaced files where no second link can be
    // made, the file system's own blocks.
    static const qint64 spaceMargin;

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
    // Bytes the files to write need; known after run().
    qint64 bytesNeeded() const { return m_bytesNeeded; }

private:
    enum class Kind { File, Link, Folder };
    struct Entry
    {
        Kind kind;
        QString source;
        QString target;
    };
    // A target changed by the copy: `aside` holds the replaced file, empty for an added one.
    struct Change
    {
        QString target;
        QString aside;
    };

    bool plan(const QString &from, const QString &to);
    bool installFolder(const QString &target);
    bool installEntry(const Entry &entry);
    bool writeCopy(const QString &source, const QString &temporary);
    bool replace(const QString &temporary, const QString &target);
    void rollback();
    void fail(Failure failure, const QString &path);

    QString m_from;
    QString m_to;
    QList<Entry> m_entries;
    QList<Change> m_changes;
    QStringList m_createdFolders;
    qint64 m_bytesNeeded = 0;
    Failure m_failure = Failure::None;
    QString m_failedPath;
};
