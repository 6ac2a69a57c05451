#include "platform.h"

#include <QDir>
#include <QHash>
#include <QStandardPaths>

namespace {

QString registryFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/winregistry");
}

// Windows accepts both the full hive names and their short forms; one file per hive keeps
// the two spellings on the same data.
QString canonicalHive(const QString &hive)
{
    static const QHash<QString, QString> hives = {
        { QStringLiteral("HKEY_CLASSES_ROOT"), QStringLiteral("HKEY_CLASSES_ROOT") },
        { QStringLiteral("HKCR"), QStringLiteral("HKEY_CLASSES_ROOT") },
        { QStringLiteral("HKEY_CURRENT_USER"), QStringLiteral("HKEY_CURRENT_USER") },
        { QStringLiteral("HKCU"), QStringLiteral("HKEY_CURRENT_USER") },
        { QStringLiteral("HKEY_LOCAL_MACHINE"), QStringLiteral("HKEY_LOCAL_MACHINE") },
        { QStringLiteral("HKLM"), QStringLiteral("HKEY_LOCAL_MACHINE") },
        { QStringLiteral("HKEY_USERS"), QStringLiteral("HKEY_USERS") },
        { QStringLiteral("HKU"), QStringLiteral("HKEY_USERS") },
        { QStringLiteral("HKEY_CURRENT_CONFIG"), QStringLiteral("HKEY_CURRENT_CONFIG") },
        { QStringLiteral("HKCC"), QStringLiteral("HKEY_CURRENT_CONFIG") },
    };
    return hives.value(hive.toUpper());
}

} // namespace

namespace Platform {

QString registryHiveFile(const QString &hive)
{
    const QString name = canonicalHive(hive);
    if (name.isEmpty())
        return QString();
    return registryFolder() + QLatin1Char('/') + name + QStringLiteral(".ini");
}

std::unique_ptr<QSettings> openRegistryKey(const QString &key)
{
    QString path = key;
    path.replace(QLatin1Char('/'), QLatin1Char('\\'));
    const int split = path.indexOf(QLatin1Char('\\'));
    const QString hive = split < 0 ? path : path.left(split);
    const QString file = registryHiveFile(hive);
    QDir().mkpath(registryFolder());
    if (file.isEmpty()) {
        // Opening a folder as the INI file makes QSettings report AccessError at once and
        // refuse every write, which is what a failed RegOpenKeyEx leaves the caller with.
        return std::make_unique<QSettings>(registryFolder(), QSettings::IniFormat);
    }
    auto settings = std::make_unique<QSettings>(file, QSettings::IniFormat);
    const QStringList parts = split < 0
        ? QStringList()
        : path.mid(split + 1).split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    if (!parts.isEmpty())
        settings->beginGroup(parts.join(QLatin1Char('/')));
    return settings;
}

} // namespace Platform
