#include "datafolders.h"

#include "corekit.h"

#include <QDir>
#include <QStandardPaths>

void createDataFolders()
{
    const QString appData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString serverDataFolder = VunUtils::getServer2path();
    QDir dir;
    // AppData's parent always exists on Windows; here a new account may lack the XDG data
    // folder, so AppData alone is made with its parents.
    if (!dir.exists(appData))
        dir.mkpath(appData);
    const QStringList paths = {
        serverDataFolder,
        serverDataFolder + QStringLiteral("/history"),
        serverDataFolder + QStringLiteral("/skin"),
        serverDataFolder + QStringLiteral("/class_note"),
        serverDataFolder + QStringLiteral("/chatimage"),
        serverDataFolder + QStringLiteral("/chat_class_imagefile"),
        serverDataFolder + QStringLiteral("/questionimagefile"),
        serverDataFolder + QStringLiteral("/audiofile"),
    };
    for (const QString &path : paths) {
        if (!dir.exists(path))
            dir.mkdir(path);
    }
}
