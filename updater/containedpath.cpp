#include "containedpath.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

bool isInside(const QString &root, const QString &path)
{
    return path == root || path.startsWith(root + QLatin1Char('/'));
}

} // namespace

bool ContainedPath::isPlainRelative(const QString &relativePath)
{
    // Backslashes count as separators too: the same descriptions serve Windows installations.
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    return !relativePath.isEmpty() && !QDir::isAbsolutePath(relativePath)
        && !relativePath.startsWith(QLatin1Char('\\')) && !drive.match(relativePath).hasMatch()
        && !relativePath.split(separators).contains(QStringLiteral(".."));
}

bool ContainedPath::staysInside(const QString &folder, const QString &relativePath)
{
    if (!isPlainRelative(relativePath))
        return false;
    // A folder that does not exist yet holds no link that could lead elsewhere.
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (root.isEmpty())
        return !QFileInfo::exists(folder);

    // The deepest part of the path that exists decides where the rest would land.
    QString probe = QDir::cleanPath(folder + QLatin1Char('/') + relativePath);
    while (!QFileInfo::exists(probe) && !QFileInfo(probe).isSymLink()) {
        const QString parent = QFileInfo(probe).path();
        if (parent == probe)
            return false;
        probe = parent;
    }
    const QString resolved = QFileInfo(probe).canonicalFilePath();
    if (resolved.isEmpty())
        return false; // a dangling link: where it would write is not known
    return isInside(root, resolved);
}

bool ContainedPath::mayRemove(const QString &folder, const QString &relativePath)
{
    if (!isPlainRelative(relativePath))
        return false;
    const QString parent = QFileInfo(relativePath).path();
    return parent == QLatin1String(".") || staysInside(folder, parent);
}

bool ContainedPath::linksStayInside(const QString &folder)
{
    const QString root = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    QDirIterator entries(folder,
                         QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        entries.next();
        const QFileInfo entry = entries.fileInfo();
        if (!entry.isSymLink())
            continue;
        // The target as the link names it, taken from the link's own folder; links it passes
        // through are links of this tree and checked on their own.
        if (!isInside(root, QDir::cleanPath(entry.symLinkTarget())))
            return false;
    }
    return true;
}
