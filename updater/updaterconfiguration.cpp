/*
 * Holds one process-wide set of web addresses and an upload secret, starting from built-in
 * defaults. Loading builds a fresh object, lays the INI values over it and assigns the whole to
 * the shared instance, so no value of an earlier load survives, even when the new one fails.
 */
#include "updaterconfiguration.h"

#include <QFileInfo>
#include <QSettings>

namespace {

const QString uploadPath = QStringLiteral("/api/file.api.php?action=putFailedData");

} // namespace

const QString UpdaterConfiguration::fileName = QStringLiteral("VunUpdater.ini");

UpdaterConfiguration::UpdaterConfiguration()
    : lisvaneWebsite(QStringLiteral("https://www.lisvane.example"))
    , pelrowWebsite(QStringLiteral("https://www.pelrow.example"))
    , mainWebsite(QStringLiteral("https://www.vun.example"))
    , uploadUrl(mainWebsite + uploadPath)
{
}

UpdaterConfiguration &UpdaterConfiguration::storage()
{
    static UpdaterConfiguration configuration;
    return configuration;
}

const UpdaterConfiguration &UpdaterConfiguration::current()
{
    return storage();
}

bool UpdaterConfiguration::load(const QString &path)
{
    UpdaterConfiguration configuration;
    const QFileInfo info(path);
    // QSettings reports NoError for a file that does not exist, so absence has to be tested
    // separately.
    if (!info.isFile() || !info.isReadable()) {
        storage() = configuration;
        return false;
    }
    QSettings file(path, QSettings::IniFormat);
    const bool readable = file.status() == QSettings::NoError;
    if (readable) {
        auto read = [&file](const char *key, QString &value) {
            // The current value doubles as the fallback, so an absent key leaves it unchanged.
            value = file.value(QLatin1String(key), value).toString();
        };
        read("website/lisvane", configuration.lisvaneWebsite);
        read("website/pelrow", configuration.pelrowWebsite);
        read("website/main", configuration.mainWebsite);
        // The endpoint follows the main web site unless it is configured on its own.
        configuration.uploadUrl = configuration.mainWebsite + uploadPath;
        // Must follow the line that derives the address from mainWebsite, or the derived one would
        // overwrite the configured one.
        read("upload/url", configuration.uploadUrl);
        read("upload/secret", configuration.uploadSecret);
    }
    storage() = configuration;
    return readable;
}

QString UpdaterConfiguration::pathIn(const QString &installPath)
{
    return installPath + QLatin1Char('/') + fileName;
}
