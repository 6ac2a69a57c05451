#pragma once
// An update description for tests, written as the update server publishes it: one platform
// object ("win7") with the installer, the updater's self-update package, the incremental
// packages of one installed version and the settings edits. Blocks left unset are absent.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

class UpdateDescription
{
public:
    struct Patch
    {
        QString path;
        QByteArray oldFileMd5;
        QByteArray newFileMd5;
        QString filePatch;
        bool exec = false;
    };

    void setInstaller(const QByteArray &md5, const QString &url,
                      const QString &newestVersion = QStringLiteral("2.0"));
    void setFixUpdatePacket(const QByteArray &md5, const QString &url,
                            const QStringList &usedVersions);
    void setPartialPacket(const QString &version, const QByteArray &partialMd5,
                          const QString &partialUrl, const QByteArray &replaceMd5,
                          const QString &replaceUrl);
    void addPatch(const Patch &patch);
    void setDeletions(const QStringList &paths);
    void setSettings(const QStringList &deletions, const QMap<QString, QString> &additions);
    // The settings block as it stands, for entries that are no strings.
    void setSettingsJson(const QJsonArray &deletions, const QJsonObject &additions);

    QByteArray toJson(const QString &platformKey = QStringLiteral("win7")) const;

private:
    QJsonObject m_platform;
    QString m_version;
    QJsonObject m_entry;
    QJsonObject m_patch;
    QStringList m_deletions;
};
