/*
 * Works in two phases: plan() walks the whole source into m_entries, then run() compares the bytes
 * to write with the free space and carries the entries out in list order, so the target is
 * untouched until both checks have passed. Each new file or link is built under a temporary name
 * beside its target and takes its place by a rename, while m_changes records where the replaced
 * one is kept. The first failing entry makes run() call rollback(), which undoes those records
 * backwards; after a success the caller's commit() deletes the kept files.
 */
#include "folderinstall.h"

#include "utils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <QtDebug>
#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace {

// Files are copied in pieces of 1 MiB, so the memory in use does not grow with the file.
const qint64 copyChunk = 1024 * 1024;

// The suffix is the second group of a fresh UUID: {67c8770b-44f1-410a-ab9a-f9b5446f13ee} gives
// 44f1, while the first group would bring the opening brace along. The name stays in the target's
// folder, which keeps the later rename within one folder.
QString leftoverName(const QString &target)
{
    const QString group = QUuid::createUuid().toString().section(QLatin1Char('-'), 1, 1);
    return target + QLatin1Char('.') + Utils::leftoverWord + group;
}

bool present(const QString &path)
{
    // exists() follows links, so a link whose destination is gone would count as absent although
    // its name is still taken.
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Renames over an existing file in one step, so that the name never stands empty.
bool renameOver(const QString &from, const QString &to)
{
    // The C function replaces an existing file, which QFile::rename() refuses to do.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// A second name for the same file: the replaced file stays whole under it, at no cost of space.
bool secondLink(const QString &existing, const QString &name)
{
    return ::link(QFile::encodeName(existing).constData(), QFile::encodeName(name).constData())
        == 0;
}

// An empty digest counts as different. Otherwise two files that both gave an empty digest would
// pass for equal, and the new one would not be installed.
bool sameContent(const QString &a, const QString &b)
{
    const QByteArray md5 = Utils::fileMd5(a);
    return !md5.isEmpty() && md5 == Utils::fileMd5(b);
}

// Climbs to the nearest folder that exists, as the target may not be there yet: /opt/app/new gives
// /opt when only /opt exists. The comparison with the parent ends the climb where a path has no
// further parent.
QString existingFolder(QString path)
{
    while (!QFileInfo(path).isDir()) {
        const QString parent = QFileInfo(path).path();
        if (parent == path)
            break;
        path = parent;
    }
    return path;
}

const char *failureName(FolderInstall::Failure failure)
{
    switch (failure) {
    case FolderInstall::Failure::None:
        return "none";
    case FolderInstall::Failure::DiskFull:
        return "disk full";
    case FolderInstall::Failure::FileInUse:
        return "file in use";
    case FolderInstall::Failure::PackageDamaged:
        return "package damaged";
    }
    return "";
}

} // namespace

const qint64 FolderInstall::spaceMargin = 4 * 1024 * 1024;

FolderInstall::FolderInstall(const QString &from, const QString &to)
    : m_from(from)
    , m_to(to)
{
}

bool FolderInstall::run()
{
    // No rollback is needed here, because planning only reads.
    if (!plan(m_from, m_to))
        return false;
    // Every file is written whole before it replaces its target, and the replaced one is kept:
    // the disk must hold the new files in full.
    const QString disk = existingFolder(m_to);
    const qint64 free = Utils::freeSpace(disk);
    // A negative figure does not stop the copy; a full disk then shows as a refused write in
    // writeCopy(). With 10 MiB to write, exactly 14 MiB free is enough and one byte less is not.
    if (free >= 0 && free < m_bytesNeeded + spaceMargin) {
        qDebug() << "not enough free space:" << disk << free << "needed" << m_bytesNeeded;
        fail(Failure::DiskFull, disk);
        return false;
    }
    // The order matters: a folder's entry stands before those of its contents, so a temporary file
    // finds its folder already made.
    for (const Entry &entry : qAsConst(m_entries)) {
        if (!installEntry(entry)) {
            rollback();
            return false;
        }
    }
    return true;
}

void FolderInstall::commit()
{
    // An empty aside marks an added file, for which nothing was kept.
    for (const Change &change : qAsConst(m_changes)) {
        if (!change.aside.isEmpty())
            QFile::remove(change.aside); // a file still in use stays as a leftover
    }
    m_changes.clear();
    m_createdFolders.clear();
}

// Calls itself for each subfolder and adds the folder's own entry before its children's. A false
// from any depth ends the whole walk.
bool FolderInstall::plan(const QString &from, const QString &to)
{
    // A source folder that is not there is a package that did not unpack as it should: copying
    // nothing would pass for an installed update.
    if (!QFileInfo(from).isDir()) {
        qDebug() << "copy source missing:" << from;
        fail(Failure::PackageDamaged, from);
        return false;
    }
    m_entries.append({ Kind::Folder, from, to });
    // NoFilter keeps the default of QDir, which leaves hidden entries out but does list "." and
    // "..", so these two are skipped by name below.
    const QFileInfoList entries
        = QDir(from).entryInfoList(QDir::NoFilter, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        if (name == QLatin1String(".") || name == QLatin1String("..")
            || name == QLatin1String("KoLog.txt"))
            continue;
        const QString target = to + QLatin1Char('/') + name;
        // Tested before isDir(), which follows links: a link to a folder would otherwise be walked
        // and copied as a real folder.
        if (entry.isSymLink() || entry.isShortcut()) {
            m_entries.append({ Kind::Link, entry.filePath(), target });
        } else if (entry.isDir()) {
            // The base name ends at the first dot, so a folder "backup.old" is skipped too, while
            // "my.backup" is copied.
            const QString base = entry.baseName();
            if (base == QLatin1String("backup") || base == QLatin1String("fixupdate"))
                continue;
            if (!plan(entry.filePath(), target))
                return false;
        } else if (entry.isFile()) {
            // An unchanged file gets no entry, so it adds nothing to m_bytesNeeded and is not
            // replaced.
            if (QFileInfo(target).isFile() && sameContent(target, entry.filePath()))
                continue;
            m_entries.append({ Kind::File, entry.filePath(), target });
            m_bytesNeeded += entry.size();
        }
    }
    return true;
}

bool FolderInstall::installEntry(const Entry &entry)
{
    switch (entry.kind) {
    case Kind::Folder:
        return installFolder(entry.target);
    case Kind::Link: {
        const QString temporary = leftoverName(entry.target);
        // The link is stored relative to its own folder: /pkg/lib/a.so pointing to
        // /pkg/lib/v1/a.so becomes v1/a.so, which resolves inside the target as well.
        const QFileInfo source(entry.source);
        // Pointing into the copy, wherever it lands.
        const QString linkTarget
            = QDir(source.absolutePath()).relativeFilePath(source.symLinkTarget());
        if (!QFile::link(linkTarget, temporary)) {
            qDebug() << QStringLiteral("%1 link error").arg(entry.target);
            fail(Failure::FileInUse, entry.target);
            return false;
        }
        return replace(temporary, entry.target);
    }
    case Kind::File: {
        const QString temporary = leftoverName(entry.target);
        // writeCopy() has recorded the reason by the time it returns false; what remains is the
        // partly written temporary. replace() removes the temporary itself when it fails.
        if (!writeCopy(entry.source, temporary)) {
            QFile::remove(temporary);
            qDebug() << "copy failed:" << entry.target;
            return false;
        }
        return replace(temporary, entry.target);
    }
    }
    return false;
}

// A folder that already exists is not recorded, so rollback() tries to remove only folders this
// run has made. Anything else under that name, a dangling link included, is a failure and is not
// moved aside.
bool FolderInstall::installFolder(const QString &target)
{
    const QFileInfo info(target);
    if (info.isDir())
        return true;
    if (present(target) || !QDir().mkpath(target)) {
        qDebug() << "folder cannot be made:" << target;
        fail(Failure::FileInUse, target);
        return false;
    }
    m_createdFolders.append(target);
    return true;
}

bool FolderInstall::writeCopy(const QString &source, const QString &temporary)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        fail(Failure::PackageDamaged, source);
        return false;
    }
    // Unbuffered: a refused write shows at once, with the reason the system gave.
    QFile out(temporary);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        // A used-up quota is reported like a full disk.
        fail(errno == ENOSPC || errno == EDQUOT ? Failure::DiskFull : Failure::FileInUse,
             temporary);
        return false;
    }
    QByteArray buffer(int(copyChunk), Qt::Uninitialized);
    for (;;) {
        const qint64 got = in.read(buffer.data(), buffer.size());
        if (got < 0) {
            fail(Failure::PackageDamaged, source);
            return false;
        }
        if (got == 0)
            break;
        // Cleared so that a value left by an earlier call cannot pass for the reason of this
        // write.
        errno = 0;
        const qint64 put = Utils::writeFileData(out, buffer.constData(), got);
        if (put != got) {
            // Saved at once, since the calls that follow may change errno.
            const int reason = errno;
            const bool full
                = reason == ENOSPC || reason == EDQUOT || out.error() == QFileDevice::ResourceError;
            qDebug() << "write failed:" << temporary << out.errorString();
            fail(full ? Failure::DiskFull : Failure::FileInUse, full ? m_to : temporary);
            return false;
        }
    }
    // Set while the file still has its temporary name, so that a program is executable from the
    // moment it appears under its target name.
    out.setPermissions(in.permissions());
    out.close();
    return true;
}

bool FolderInstall::replace(const QString &temporary, const QString &target)
{
    // An empty aside means the name was free. A filled one with movedAside false is a second name
    // for a target still in place; with movedAside true the target's name is empty until the new
    // file is renamed to it.
    QString aside;
    bool movedAside = false;
    if (present(target)) {
        aside = leftoverName(target);
        // Where no second link can be made (another file system, a folder in the way) the
        // target is moved aside, as for a file a running program holds.
        if (!secondLink(target, aside)) {
            if (!QFile::rename(target, aside)) {
                qDebug() << "rename failed:" << aside;
                QFile::remove(temporary);
                fail(Failure::FileInUse, target);
                return false;
            }
            movedAside = true;
        }
    }
    if (!renameOver(temporary, target)) {
        qDebug() << "rename failed:" << target;
        // A moved target has to go back to its name. A second link is simply dropped, as the
        // target itself was not touched.
        if (movedAside)
            renameOver(aside, target);
        else if (!aside.isEmpty())
            QFile::remove(aside);
        QFile::remove(temporary);
        fail(Failure::FileInUse, target);
        return false;
    }
    // Recorded only once the new file is in place. A replacement that fails cleans up after
    // itself, so rollback() meets finished changes only.
    m_changes.append({ target, aside });
    return true;
}

void FolderInstall::rollback()
{
    qDebug() << "copy given up, putting back" << m_changes.size() << "files";
    // Undone newest first, the reverse of the order in which the changes were made.
    for (int i = m_changes.size() - 1; i >= 0; --i) {
        const Change &change = m_changes.at(i);
        if (change.aside.isEmpty()) {
            QFile::remove(change.target);
            continue;
        }
        // A folder that was moved aside cannot be renamed over the file that took its place.
        if (!renameOver(change.aside, change.target)
            && !(QFile::remove(change.target) && renameOver(change.aside, change.target)))
            qDebug() << "put back failed:" << change.target;
    }
    // Inner folders were recorded after the outer ones, so going backwards empties a folder before
    // its own turn comes. rmdir() removes only empty folders: one that holds anything else stays.
    for (int i = m_createdFolders.size() - 1; i >= 0; --i)
        QDir().rmdir(m_createdFolders.at(i));
    m_changes.clear();
    m_createdFolders.clear();
}

void FolderInstall::fail(Failure failure, const QString &path)
{
    // The first reason is kept, so a later failure cannot hide the one that stopped the copy.
    if (m_failure != Failure::None)
        return;
    m_failure = failure;
    m_failedPath = path;
    qDebug() << "install failed:" << failureName(failure) << path;
}
