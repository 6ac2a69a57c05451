/*
 * Collects the parts of a description in JSON members and joins them only in toJson(). The
 * installer, self-update and settings blocks go straight into the platform object, while the
 * incremental package's links, patches and deletions are kept apart until they can be placed under
 * its version. The methods may therefore be called in any order before toJson().
 */
#include "updatedescription.h"

#include <QJsonArray>
#include <QJsonDocument>

void UpdateDescription::setInstaller(const QByteArray &md5, const QString &url,
                                     const QString &newestVersion)
{
    m_platform.insert(QStringLiteral("installerMd5"), QString::fromLatin1(md5));
    m_platform.insert(QStringLiteral("installerUrl"), url);
    m_platform.insert(QStringLiteral("newestVersion"), newestVersion);
}

void UpdateDescription::setFixUpdatePacket(const QByteArray &md5, const QString &url,
                                           const QStringList &usedVersions)
{
    m_platform.insert(
        QStringLiteral("fixUpdatePacket"),
        QJsonObject { { QStringLiteral("fixUpdatePacketMd5"), QString::fromLatin1(md5) },
                      { QStringLiteral("fixUpdatePacketUrl"), url },
                      { QStringLiteral("fixUpdateUesedVersion"),
                        QJsonArray::fromStringList(usedVersions) } });
}

void UpdateDescription::setPartialPacket(const QString &version, const QByteArray &partialMd5,
                                         const QString &partialUrl, const QByteArray &replaceMd5,
                                         const QString &replaceUrl)
{
    // There is room for one version: a second call replaces the version and its links but keeps
    // the patches and deletions set so far.
    m_version = version;
    m_entry = QJsonObject { { QStringLiteral("partialPacketMd5"), QString::fromLatin1(partialMd5) },
                            { QStringLiteral("partialPacketUrl"), partialUrl },
                            { QStringLiteral("replacePacketMd5"), QString::fromLatin1(replaceMd5) },
                            { QStringLiteral("replacePacketUrl"), replaceUrl } };
}

void UpdateDescription::addPatch(const Patch &patch)
{
    QJsonObject entry { { QStringLiteral("oldFileMd5"), QString::fromLatin1(patch.oldFileMd5) },
                        { QStringLiteral("newFileMd5"), QString::fromLatin1(patch.newFileMd5) },
                        { QStringLiteral("filePatch"), patch.filePatch } };
    // The key is left out for other files rather than written as false.
    if (patch.exec)
        entry.insert(QStringLiteral("exec"), true);
    // Keyed by path, so a second patch for the same path replaces the first.
    m_patch.insert(patch.path, entry);
}

void UpdateDescription::setDeletions(const QStringList &paths)
{
    m_deletions = paths;
}

void UpdateDescription::setSettings(const QStringList &deletions,
                                    const QMap<QString, QString> &additions)
{
    QJsonObject add;
    for (auto it = additions.constBegin(); it != additions.constEnd(); ++it)
        add.insert(it.key(), it.value());
    setSettingsJson(QJsonArray::fromStringList(deletions), add);
}

// setSettings() ends here too, so whichever of the two is called last decides the whole block.
void UpdateDescription::setSettingsJson(const QJsonArray &deletions, const QJsonObject &additions)
{
    m_platform.insert(QStringLiteral("settings"),
                      QJsonObject { { QStringLiteral("delete"), deletions },
                                    { QStringLiteral("add"), additions } });
}

QByteArray UpdateDescription::toJson(const QString &platformKey) const
{
    // Works on copies, so the description can be changed and written out again.
    QJsonObject platform = m_platform;
    // Without a version there is no key to put the package under, and patches and deletions are
    // left out too. With version "1.0" they end up in partialPacket, "1.0", modify, beside an
    // "add" list that stays empty.
    if (!m_version.isEmpty()) {
        QJsonObject entry = m_entry;
        entry.insert(
            QStringLiteral("modify"),
            QJsonObject { { QStringLiteral("patch"), m_patch },
                          { QStringLiteral("delete"), QJsonArray::fromStringList(m_deletions) },
                          { QStringLiteral("add"), QJsonArray() } });
        platform.insert(QStringLiteral("partialPacket"), QJsonObject { { m_version, entry } });
    }
    return QJsonDocument(QJsonObject { { platformKey, platform } }).toJson();
}
