#pragma once
// The update description: the JSON file the update server publishes for each platform key
// ("win7", "xp"). readFile() takes the downloaded file into memory and deletes it; each parser
// parses the text afresh and fills its fields, which the state machine and the install steps
// read directly. One instance per process (instance()), used from the update worker thread.
// MD5 values are kept as the description writes them and compared byte for byte with
// Utils::fileMd5, so only lower-case sums can match.

#include "patchentry.h"

#include <QByteArray>
#include <QJsonArray>
#include <QMap>
#include <QObject>
#include <QString>

class UpdateConfig : public QObject
{
    Q_OBJECT

public:
    static UpdateConfig *instance();

    // Reads the whole file into configData and deletes the file; logs and keeps configData
    // when it cannot be opened.
    void readFile(const QString &path);
    // The full installer; true when its MD5, URL and the newest version are all given.
    bool parseInstaller(const QString &platform);
    // The updater's self-update package; true when its MD5 and URL are given.
    bool parseFixUpdatePacket(const QString &platform);
    // The incremental packages for the installed version; true when all four MD5s and URLs
    // are given.
    bool parsePartialPacket(const QString &platform, const QString &mainAppVersion);
    // The edits of the client's settings; always true.
    bool parseSettings(const QString &platform);

    QByteArray configData;
    QString newestVersion;
    QByteArray installerMd5;
    QString installerUrl;
    bool hasPartialPacket = false;
    QByteArray replacePacketMd5;
    QString replacePacketUrl;
    QByteArray partialPacketMd5;
    QString partialPacketUrl;
    QString fixUpdatePacketUrl;
    QByteArray fixUpdatePacketMd5;
    QJsonArray fixUpdateUesedVersion;
    QMap<QString, PatchEntry> patchMap;
    QJsonArray deleteFiles;
    QJsonArray addFiles;
    QMap<QString, QString> settingsAdd;
    QJsonArray settingsDelete;

private:
    UpdateConfig() = default;
};
