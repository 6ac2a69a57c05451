#pragma once
// One file of the installation that an incremental patch package patches: the patch file
// inside the unpacked package, the file's MD5 texts before and after, and whether the patched
// file is to be made executable.

#include <QByteArray>
#include <QString>

struct PatchEntry
{
    QByteArray oldFileMd5;
    QByteArray newFileMd5;
    QString filePatch;
    bool exec = false;
};
