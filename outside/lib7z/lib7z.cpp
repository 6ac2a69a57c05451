/*
 * Extracts an archive by running the 7-Zip program twice: once to list the items, once to unpack
 * them. The listing is judged first, so an archive with a rejected format, method or path is
 * turned down before anything is written. After unpacking, the links named in the listing are
 * checked on disk, and an offending one is removed and fails the extraction. A missing archive
 * file or a failed listing throws; later problems are logged or simply return false.
 */
#include "lib7z.h"

#include "archivelisting.h"
#include "sevenzipprogram.h"

#include <QDir>
#include <QFileDevice>
#include <QFileInfo>
#include <QtDebug>
#include <filesystem>
#include <system_error>

namespace {

QString errorLines(const QByteArray &errors)
{
    return QString::fromUtf8(errors).trimmed();
}

ArchiveListing listArchive(const QString &archivePath)
{
    const SevenZipProgram::Result result
        = SevenZipProgram::run({ QStringLiteral("l"), QStringLiteral("-slt"),
                                 QStringLiteral("-sccUTF-8"), QStringLiteral("--"), archivePath },
                               true);
    if (!result.started)
        throw Lib7z::SevenZipException(QStringLiteral("The 7-Zip program could not be started"));
    // Any nonzero exit code counts as a failure, so a listing that ended with mere warnings is not
    // used either.
    if (result.exitCode != 0) {
        throw Lib7z::SevenZipException(
            QStringLiteral("Cannot open %1: %2").arg(archivePath, errorLines(result.errors)));
    }
    ArchiveListing listing = ArchiveListing::parse(result.output);
    if (!listing.formatSupported()) {
        throw Lib7z::SevenZipException(
            QStringLiteral("Cannot open %1: unsupported format %2")
                .arg(archivePath, listing.types().join(QLatin1Char('/'))));
    }
    return listing;
}

bool isInside(const QString &root, const QString &path)
{
    // The added slash keeps a sibling out: "/tmp/output" starts with "/tmp/out" but is not inside
    // it.
    return path == root || path.startsWith(root + QLatin1Char('/'));
}

// 7-Zip refuses links that climb out with "..", but turns an absolute link target into a path
// below the target folder instead of failing; a link that points anywhere else than a
// relative place inside the folder is refused here, and removed so no later copy follows it.
bool linkStaysInside(const QString &root, const QString &relativePath)
{
    const QString linkPath = root + QLatin1Char('/') + relativePath;
    const QFileInfo info(linkPath);
    if (!info.isSymLink())
        return true;
    std::error_code error;
    // This reads the target as stored in the link. QFileInfo would return it as an absolute path
    // and hide whether it was relative.
    const std::filesystem::path raw
        = std::filesystem::read_symlink(QFile::encodeName(linkPath).toStdString(), error);
    if (error)
        return false;
    const QString target = QFile::decodeName(QByteArray::fromStdString(raw.string()));
    if (target.isEmpty() || QDir::isAbsolutePath(target))
        return false;
    // The target counts from the link's own folder: for "a/b/link", "../../c" cleans to "c" and
    // passes, while "../../../c" cleans to "../c" and is refused.
    const QString lexical
        = QDir::cleanPath(QFileInfo(relativePath).path() + QLatin1Char('/') + target);
    if (lexical == QLatin1String("..") || lexical.startsWith(QLatin1String("../")))
        return false;
    // Through other links the target may still lead elsewhere.
    const QString resolved = info.canonicalFilePath();
    // A link whose target doesn't exist has no canonical path; the lexical check above then
    // decides alone.
    return resolved.isEmpty() || isInside(root, resolved);
}

} // namespace

namespace Lib7z {

void init()
{
    // The result is cached by path(), so the search happens here and not at the first extraction.
    SevenZipProgram::path();
}

bool extractArchive(QFileDevice *archive, const QString &targetDirectory, ExtractCallback *callback)
{
    // The device must be open, but only its file name is used: the program reads the archive by
    // path.
    if (!archive || archive->fileName().isEmpty() || !archive->isOpen())
        throw SevenZipException(QStringLiteral("No archive file to open"));
    const QString archivePath = QFileInfo(archive->fileName()).absoluteFilePath();
    const ArchiveListing listing = listArchive(archivePath);
    const QList<ArchiveListing::Item> items = listing.items();

    const int unsupported = listing.firstUnsupportedMethod();
    if (unsupported >= 0) {
        qWarning() << "unsupported method" << items.at(unsupported).method << "of"
                   << items.at(unsupported).path;
        return false;
    }
    const int unsafe = listing.firstUnsafePath();
    if (unsafe >= 0) {
        qWarning() << "item outside the target folder:" << items.at(unsafe).path;
        return false;
    }

    if (!QDir().mkpath(targetDirectory))
        return false;
    // linkStaysInside() compares canonical paths with this root, so a link within the target
    // directory's own path must be resolved here. The folder has to exist first, or the result is
    // empty.
    const QString root = QFileInfo(targetDirectory).canonicalFilePath();
    if (root.isEmpty())
        return false;

    // "-aoa" overwrites existing files without asking, and "--" ends the switches, so the archive
    // path is not read as one.
    const SevenZipProgram::Result result = SevenZipProgram::run(
        { QStringLiteral("x"), QStringLiteral("-y"), QStringLiteral("-aoa"), QStringLiteral("-bd"),
          QStringLiteral("-bsp0"), QStringLiteral("-sccUTF-8"), QStringLiteral("-o") + root,
          QStringLiteral("--"), archivePath },
        false);
    bool ok = result.started && result.exitCode == 0;
    if (!ok)
        qWarning() << "extraction of" << archivePath << "failed:" << errorLines(result.errors);

    // This runs after a failed extraction too, since that may already have created some links.
    for (const ArchiveListing::Item &item : items) {
        if (item.isLink && !item.path.isEmpty() && !linkStaysInside(root, item.path)) {
            qWarning() << "link outside the target folder:" << item.path;
            QFile::remove(root + QLatin1Char('/') + item.path);
            ok = false;
        }
    }

    // The callback hears of the items, folders included, only once the whole extraction has
    // succeeded; it gets no progress during the run.
    if (ok && callback) {
        for (const ArchiveListing::Item &item : items)
            callback->setCurrentFile(item.path);
    }
    return ok;
}

} // namespace Lib7z
