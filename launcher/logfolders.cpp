/*
 * Joins both folder names to the application data location, which Qt is asked for at each call;
 * nothing is created on disk.
 */
#include "logfolders.h"

#include <QDir>
#include <QStandardPaths>

namespace {

QString appDataFolder(const QString &name)
{
    return QDir::toNativeSeparators(
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + name);
}

} // namespace

QString logFolder()
{
    return appDataFolder(QStringLiteral("/log"));
}

QString dumpFolder()
{
    return appDataFolder(QStringLiteral("/dump"));
}
