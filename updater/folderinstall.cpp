#include "folderinstall.h"

#include "utils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <QtDebug>
#include <cerrno>
#include <unistd.h>

namespace {

// Files are copied in pieces of 1 MiB, so the memory in use does not grow with the file.
const qint64 copyChunk = 1024 * 1024;

bool present(const QString &path)
{
    // exists() follows links, so a link whose destination is gone would count as absent although
    // its name is still taken.
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// A leftover name no file has yet. The marker has only four hexadecimal digits: among the
// thousands of files of an install, a new file and the kept one of the same target (or the
// leftover of an earlier run) would otherwise share a name now and then, and one would be
// written over the other.
QString leftoverName(const QString &target)
{
    for (;;) {
        const QString group = QUuid::createUuid().toString().section(QLatin1Char('-'), 1, 1);
        const QString name = target + QLatin1Char('.') + Utils::leftoverWord + group;
        if (!present(name))
            return name;
    }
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
    case FolderInstall::Failure::LastStepFailed:
        return "last step failed";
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
    if (!plan(m_from, m_to))
        return false;
    // Every file is written whole before it replaces its target, and the replaced one is kept:
    // the disk must hold the new files in full, and the kept ones too where they are copies.
    if (!keptAsLinks())
        m_bytesNeeded += m_replacedBytes;
    const QString disk = existingFolder(m_to);
    const qint64 free = Utils::freeSpace(disk);
    if (free >= 0 && free < m_bytesNeeded + spaceMargin) {
        qDebug() << "not enough free space:" << disk << free << "needed" << m_bytesNeeded;
        fail(Failure::DiskFull, disk);
        return false;
    }
    // The last target's new file is written with the others; only its rename waits for the
    // last step, so that nothing but that rename can fail after the step has run.
    int last = -1;
    for (int i = 0; i < m_entries.size(); ++i) {
        if (!m_last.isEmpty() && m_entries.at(i).kind != Kind::Folder
            && QDir::cleanPath(m_entries.at(i).target) == QDir::cleanPath(m_last))
            last = i;
    }
    for (int i = 0; i < m_entries.size(); ++i) {
        if (i != last && !installEntry(m_entries.at(i))) {
            rollback();
            return false;
        }
    }
    if (last < 0) {
        if (runLastStep())
            return true;
        rollback();
        return false;
    }
    const Entry &entry = m_entries.at(last);
    const QString temporary = prepare(entry);
    if (temporary.isEmpty()) {
        rollback();
        return false;
    }
    if (!runLastStep() || !replace(temporary, entry.target)) {
        QFile::remove(temporary);
        rollback();
        return false;
    }
    return true;
}

void FolderInstall::setLast(const QString &target, std::function<bool()> lastStep)
{
    m_last = target;
    m_lastStep = std::move(lastStep);
}

bool FolderInstall::runLastStep()
{
    if (!m_lastStep || m_lastStep())
        return true;
    fail(Failure::LastStepFailed, m_last);
    return false;
}

bool FolderInstall::remove(const QString &target)
{
    const QFileInfo info(target);
    if (!present(target) || (info.isDir() && !info.isSymLink()))
        return false;
    // Moved aside in one step: the name is either there with its file or gone, and the file
    // can be put back whole.
    const QString aside = leftoverName(target);
    if (!Utils::renameFile(target, aside)) {
        qDebug() << "del failed:" << target;
        return false;
    }
    m_changes.append({ target, aside });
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
    const QFileInfoList entries
        = QDir(from).entryInfoList(QDir::NoFilter, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        if (name == QLatin1String(".") || name == QLatin1String("..")
            || name == QLatin1String("KoLog.txt"))
            continue;
        const QString target = to + QLatin1Char('/') + name;
        if (entry.isSymLink() || entry.isShortcut()) {
            m_entries.append({ Kind::Link, entry.filePath(), target });
        } else if (entry.isDir()) {
            const QString base = entry.baseName();
            if (base == QLatin1String("backup") || base == QLatin1String("fixupdate"))
                continue;
            if (!plan(entry.filePath(), target))
                return false;
        } else if (entry.isFile()) {
            if (QFileInfo(target).isFile() && sameContent(target, entry.filePath()))
                continue;
            m_entries.append({ Kind::File, entry.filePath(), target });
            m_bytesNeeded += entry.size();
            const QFileInfo replaced(target);
            if (replaced.isFile() && !replaced.isSymLink()) {
                if (m_replacedBytes == 0)
                    m_firstReplaced = target;
                m_replacedBytes += replaced.size();
            }
        }
    }
    return true;
}

bool FolderInstall::keptAsLinks() const
{
    if (m_firstReplaced.isEmpty())
        return true;
    // One trial link beside a target tells whether its file system has them; a kill before
    // the trial link goes leaves a leftover like any other.
    const QString trial = leftoverName(m_firstReplaced);
    if (!Utils::hardLink(m_firstReplaced, trial))
        return false;
    QFile::remove(trial);
    return true;
}

bool FolderInstall::installEntry(const Entry &entry)
{
    if (entry.kind == Kind::Folder)
        return installFolder(entry.target);
    const QString temporary = prepare(entry);
    return !temporary.isEmpty() && replace(temporary, entry.target);
}

QString FolderInstall::prepare(const Entry &entry)
{
    const QString temporary = leftoverName(entry.target);
    if (entry.kind == Kind::Link) {
        const QFileInfo source(entry.source);
        // Pointing into the copy, wherever it lands.
        const QString linkTarget
            = QDir(source.absolutePath()).relativeFilePath(source.symLinkTarget());
        if (!QFile::link(linkTarget, temporary)) {
            qDebug() << QStringLiteral("%1 link error").arg(entry.target);
            fail(Failure::FileInUse, entry.target);
            return QString();
        }
        return temporary;
    }
    if (!writeCopy(entry.source, temporary, Failure::PackageDamaged)) {
        QFile::remove(temporary);
        qDebug() << "copy failed:" << entry.target;
        return QString();
    }
    return temporary;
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

bool FolderInstall::writeCopy(const QString &source, const QString &temporary, Failure readFailure)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        fail(readFailure, source);
        return false;
    }
    // Unbuffered: a refused write shows at once, with the reason the system gave.
    QFile out(temporary);
    // Never over an existing file: the name was chosen free, and a file that took it since is
    // not ours to overwrite.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
        fail(errno == ENOSPC || errno == EDQUOT ? Failure::DiskFull : Failure::FileInUse,
             temporary);
        return false;
    }
    QByteArray buffer(int(copyChunk), Qt::Uninitialized);
    for (;;) {
        const qint64 got = in.read(buffer.data(), buffer.size());
        if (got < 0) {
            fail(readFailure, source);
            return false;
        }
        if (got == 0)
            break;
        errno = 0;
        const qint64 put = Utils::writeFileData(out, buffer.constData(), got);
        if (put != got) {
            const int reason = errno;
            const bool full
                = reason == ENOSPC || reason == EDQUOT || out.error() == QFileDevice::ResourceError;
            qDebug() << "write failed:" << temporary << out.errorString();
            fail(full ? Failure::DiskFull : Failure::FileInUse, full ? m_to : temporary);
            return false;
        }
    }
    out.setPermissions(in.permissions());
    out.close();
    return true;
}

bool FolderInstall::keepAside(const QString &target, const QString &aside)
{
    if (Utils::hardLink(target, aside))
        return true;
    // No second link here (a file system without them, or one refused): the kept file is a
    // copy. Moving the target aside instead would leave its name empty until the new file is
    // renamed in, and a kill in between would lose it.
    const QFileInfo info(target);
    if (info.isSymLink()) {
        const QByteArray link = QFile::encodeName(target);
        QByteArray pointsTo(4096, Qt::Uninitialized);
        const ssize_t length
            = ::readlink(link.constData(), pointsTo.data(), size_t(pointsTo.size()));
        if (length >= 0 && length < pointsTo.size()) {
            pointsTo.truncate(int(length));
            if (::symlink(pointsTo.constData(), QFile::encodeName(aside).constData()) == 0)
                return true;
        }
        fail(Failure::FileInUse, target);
        return false;
    }
    return writeCopy(target, aside, Failure::FileInUse);
}

bool FolderInstall::replace(const QString &temporary, const QString &target)
{
    const QFileInfo info(target);
    if (info.isDir() && !info.isSymLink()) {
        // A folder where the new file goes can be neither linked nor copied in one step: it
        // swaps names with the new file, and stays under the leftover name.
        if (!Utils::renameFile(temporary, target, Utils::RenameMode::Exchange)) {
            qDebug() << "rename failed:" << target;
            QFile::remove(temporary);
            fail(Failure::FileInUse, target);
            return false;
        }
        m_changes.append({ target, temporary, true });
        return true;
    }
    QString aside;
    if (present(target)) {
        aside = leftoverName(target);
        if (!keepAside(target, aside)) {
            qDebug() << "cannot keep aside:" << target;
            QFile::remove(aside);
            QFile::remove(temporary);
            fail(Failure::FileInUse, target);
            return false;
        }
    }
    if (!Utils::renameFile(temporary, target)) {
        qDebug() << "rename failed:" << target;
        // The target was not touched: what was kept aside is only a second name or a copy.
        if (!aside.isEmpty())
            QFile::remove(aside);
        QFile::remove(temporary);
        fail(Failure::FileInUse, target);
        return false;
    }
    m_changes.append({ target, aside });
    return true;
}

bool FolderInstall::restoreRemoved(const Change &change)
{
    // The name is free: a second link or a copy gives the file back as well as a rename.
    if (!Utils::hardLink(change.aside, change.target)
        && !writeCopy(change.aside, change.target, Failure::FileInUse)) {
        QFile::remove(change.target); // a copy cut short is no file of the installation
        return false;
    }
    QFile::remove(change.aside);
    return true;
}

void FolderInstall::rollback()
{
    qDebug() << "copy given up, putting back" << m_changes.size() << "files";
    for (int i = m_changes.size() - 1; i >= 0; --i) {
        const Change &change = m_changes.at(i);
        if (change.aside.isEmpty()) {
            QFile::remove(change.target);
            continue;
        }
        if (change.swapped) {
            if (Utils::renameFile(change.aside, change.target, Utils::RenameMode::Exchange)) {
                QFile::remove(change.aside); // the new file, now under the leftover name
                continue;
            }
        } else if (Utils::renameFile(change.aside, change.target)) {
            continue;
        } else if (!present(change.target) && restoreRemoved(change)) {
            continue;
        }
        // Nothing is removed to make room: the target keeps what it holds, and the file that
        // belongs there stays whole under its leftover name.
        qDebug() << "put back failed:" << change.target << "kept as" << change.aside;
        m_notRestored.append({ change.target, change.aside });
    }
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
