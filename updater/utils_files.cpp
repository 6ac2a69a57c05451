#include "folderinstall.h"
#include "utils.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QUuid>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A name under which a target in use is moved out of the way: "updater" and four
// hexadecimal digits of a fresh UUID, appended to the target's name after a ".".
QString leftoverMarker()
{
    const QString group = QUuid::createUuid().toString().section(QLatin1Char('-'), 1, 1);
    return Utils::leftoverWord + group;
}

// Links are recreated with the target relative to their own folder, so a copied tree keeps
// pointing into itself wherever it lands.
QString relativeLinkTarget(const QFileInfo &link)
{
    return QDir(link.absolutePath()).relativeFilePath(link.symLinkTarget());
}

// Two files hold the same bytes; a file that cannot be read never counts as unchanged.
bool sameContent(const QString &a, const QString &b)
{
    const QByteArray md5 = Utils::fileMd5(a);
    return !md5.isEmpty() && md5 == Utils::fileMd5(b);
}

// Copies `from` into the new file `to` (never over an existing one) with the source's
// permissions; false, with `to` possibly cut short, when a read or a write fails.
bool writeWholeCopy(const QString &from, const QString &to)
{
    QFile in(from);
    QFile out(to);
    if (!in.open(QIODevice::ReadOnly)
        || !out.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        return false;
    QByteArray buffer(1024 * 1024, Qt::Uninitialized);
    for (;;) {
        const qint64 got = in.read(buffer.data(), buffer.size());
        if (got < 0)
            return false;
        if (got == 0)
            break;
        if (Utils::writeFileData(out, buffer.constData(), got) != got)
            return false;
    }
    out.setPermissions(in.permissions());
    return true;
}

Utils::FileWriter &fileWriter()
{
    static Utils::FileWriter writer;
    return writer;
}

Utils::FreeSpaceProbe &freeSpaceProbe()
{
    static Utils::FreeSpaceProbe probe;
    return probe;
}

Utils::FileRenamer &fileRenamer()
{
    static Utils::FileRenamer renamer;
    return renamer;
}

Utils::HardLinker &hardLinker()
{
    static Utils::HardLinker linker;
    return linker;
}

} // namespace

void Utils::setFileWriter(FileWriter writer)
{
    fileWriter() = std::move(writer);
}

qint64 Utils::writeFileData(QFileDevice &file, const char *data, qint64 size)
{
    if (fileWriter())
        return fileWriter()(file, data, size);
    return file.write(data, size);
}

void Utils::setFreeSpaceProbe(FreeSpaceProbe probe)
{
    freeSpaceProbe() = std::move(probe);
}

void Utils::setFileRenamer(FileRenamer renamer)
{
    fileRenamer() = std::move(renamer);
}

bool Utils::renameFile(const QString &from, const QString &to, RenameMode mode)
{
    if (fileRenamer())
        return fileRenamer()(from, to, mode);
    return systemRename(from, to, mode);
}

bool Utils::systemRename(const QString &from, const QString &to, RenameMode mode)
{
    const QByteArray oldName = QFile::encodeName(from);
    const QByteArray newName = QFile::encodeName(to);
    if (mode == RenameMode::Exchange)
        return ::renameat2(AT_FDCWD, oldName.constData(), AT_FDCWD, newName.constData(),
                           RENAME_EXCHANGE)
            == 0;
    return std::rename(oldName.constData(), newName.constData()) == 0;
}

void Utils::setHardLinker(HardLinker linker)
{
    hardLinker() = std::move(linker);
}

bool Utils::hardLink(const QString &existing, const QString &name)
{
    if (hardLinker())
        return hardLinker()(existing, name);
    return ::link(QFile::encodeName(existing).constData(), QFile::encodeName(name).constData())
        == 0;
}

qint64 Utils::freeSpace(const QString &path)
{
    if (freeSpaceProbe())
        return freeSpaceProbe()(path);
    const QStorageInfo storage(path);
    return storage.isValid() ? storage.bytesAvailable() : -1;
}

void Utils::reserveBlocks(QFileDevice &file, qint64 size)
{
    // A resized file is only a hole here, unlike on Windows: each write into it would make
    // the file system find and account blocks page by page, which costs a download about a
    // fifth of its write time. A refusal (a file system without it) only keeps that cost.
    if (size > 0 && file.handle() != -1)
        ::fallocate(file.handle(), 0, 0, size);
}

bool Utils::copyFolder(const QString &from, const QString &to)
{
    FolderInstall install(from, to);
    if (!install.run())
        return false;
    install.commit();
    return true;
}

bool Utils::copyFile(const QString &from, const QString &to)
{
    if (from.isEmpty())
        return false;
    if (QFileInfo::exists(to) && sameContent(to, from))
        return true;
    QDir().mkpath(QFileInfo(to).absolutePath());

    // The new file is made whole beside its target and renamed over it in one step: a source
    // that cannot be read, a full disk or a kill leaves the target as it was, never missing.
    QString temporary;
    do
        temporary = to + QLatin1Char('.') + leftoverMarker();
    while (QFileInfo::exists(temporary) || QFileInfo(temporary).isSymLink());

    const QFileInfo source(from);
    if (source.isSymLink() || source.isShortcut()) {
        if (!QFile::link(relativeLinkTarget(source), temporary) || !renameFile(temporary, to)) {
            QFile::remove(temporary);
            qDebug() << QStringLiteral("%1 link error").arg(source.symLinkTarget());
            return false;
        }
        return true;
    }
    if (!writeWholeCopy(from, temporary) || !renameFile(temporary, to)) {
        QFile::remove(temporary);
        qDebug() << QStringLiteral("%1 copy failed").arg(to);
        return false;
    }
    return true;
}

void Utils::removeLeftoverFiles(const QString &folder)
{
    if (!QDir(folder).exists())
        return;
    QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString suffix = files.fileInfo().suffix();
        if (suffix == QLatin1String("patch") || suffix.startsWith(leftoverWord))
            QFile::remove(path);
    }
}

bool Utils::removeFolder(const QString &path)
{
    return QDir(path).removeRecursively();
}

QByteArray Utils::fileMd5(const QString &path)
{
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Md5);
    if (!hash.addData(&file))
        return QByteArray();
    file.close();
    return hash.result().toHex();
}

QString Utils::findFileByMd5(const QString &folder, const QByteArray &md5)
{
    // An empty MD5 is the answer for unreadable files: it must not find them.
    if (md5.isEmpty())
        return QString();
    QString found;
    const QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : names) {
        const QString path = folder + QLatin1Char('/') + name;
        if (fileMd5(path) == md5)
            found = path;
    }
    return found;
}
