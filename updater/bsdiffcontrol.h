#pragma once
// Applies the binary patches of an incremental patch package to the installed client, one
// entry at a time in ascending path order, with MD5 checks before and after each patch.

#include "patchentry.h"

#include <QMap>
#include <QObject>
#include <QString>

class BsdiffControl : public QObject
{
    Q_OBJECT

public:
    // True when every entry ends in one of three states: its new file is already under newDir
    // with newFileMd5, the installed file already has newFileMd5, or installPath/<path> (with
    // oldFileMd5) was patched into newDir/<path> with patchDir/<filePatch>, whose patch file
    // is then deleted; a patched file has the installed file's permissions (and execute
    // permission for owner and others when the entry says exec). For an entry whose installed
    // file already has newFileMd5, a file of other content under newDir is removed. Stops at
    // the first failure with false, keeping what was done; a patched file with a wrong MD5
    // stays under newDir beside its patch file. Paths are relative and must stay inside their
    // folders: an entry that leaves one fails like a damaged package.
    static bool patchFiles(const QString &installPath, const QString &newDir,
                           const QString &patchDir, const QMap<QString, PatchEntry> &entries);
};
