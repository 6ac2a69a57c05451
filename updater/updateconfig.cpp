/*
 * Keeps the raw text of the update description and copies parts of it into public fields on
 * demand. readFile() has to come first; each parser then reads configData again, picks the object
 * of the given platform and fills its own group of fields. The package parsers empty their MD5s
 * and URLs before they look, so a damaged or incomplete text gives false instead of passing on the
 * values of an earlier parse. The JSON helpers turn missing or wrongly typed values into empty
 * ones, which leaves the final isEmpty() tests as the check of completeness.
 */
#include "updateconfig.h"

#include <QDebug>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QReadWriteLock>
#include <atomic>

namespace {

// Guards the creation of the instance only; the fields of the instance have no lock of their own.
QReadWriteLock instanceLock;
// Never destroyed: the description belongs to the whole run, and deleting it while statics
// are torn down would destroy an object of the worker thread after that thread has gone.
std::atomic<UpdateConfig *> instancePointer { nullptr };

// The platform object of the description; false when the text is not a JSON object.
bool platformObject(const QByteArray &data, const QString &platform, QJsonObject *object)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    *object = document.object().value(platform).toObject();
    // A platform key that is missing still gives true with an empty object; the callers notice it
    // by the empty fields that follow.
    return true;
}

// MD5 texts go through a variant to bytes: a string gives its UTF-8 bytes as written.
QByteArray md5Text(const QJsonObject &object, const char *key)
{
    // A missing key becomes an invalid variant and so empty bytes, which the parsers take as not
    // given.
    return object.value(QLatin1String(key)).toVariant().toByteArray();
}

QString text(const QJsonObject &object, const char *key)
{
    // Unlike md5Text() this accepts JSON strings only: a number here reads as an empty text.
    return object.value(QLatin1String(key)).toString();
}

QJsonObject child(const QJsonObject &object, const char *key)
{
    // A missing key or a value of another type gives an empty object, so nested lookups need no
    // checks in between.
    return object.value(QLatin1String(key)).toObject();
}

QJsonArray array(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1String(key)).toArray();
}

} // namespace

UpdateConfig *UpdateConfig::instance()
{
    // The acquire load pairs with the release store below: a thread that sees the pointer also
    // sees the finished object, without taking the lock.
    UpdateConfig *config = instancePointer.load(std::memory_order_acquire);
    if (config)
        return config;
    QWriteLocker locker(&instanceLock);
    // Looked at again under the lock, because another thread may have made the instance between
    // the first load and the lock. Relaxed order is enough here, as the lock already orders the
    // two threads.
    config = instancePointer.load(std::memory_order_relaxed);
    if (!config) {
        config = new UpdateConfig;
        instancePointer.store(config, std::memory_order_release);
    }
    return config;
}

void UpdateConfig::readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug() << "Open update config failed";
        return;
    }
    configData.clear();
    configData = file.readAll();
    file.close();
    // Gone as soon as it is read: every run downloads the description afresh.
    file.remove();
}

bool UpdateConfig::parseInstaller(const QString &platform)
{
    installerMd5.clear();
    installerUrl.clear();
    QJsonObject object;
    if (!configData.isEmpty() && platformObject(configData, platform, &object)) {
        installerMd5 = md5Text(object, "installerMd5");
        installerUrl = text(object, "installerUrl");
        newestVersion = text(object, "newestVersion");
        qDebug() << "installerMd5:" << installerMd5;
        qDebug() << "installerUrl:" << installerUrl;
        qDebug() << "newestVersion:" << newestVersion;
    }
    // After a failed parse the two cleared fields make this false, even when newestVersion still
    // holds the value of an earlier parse.
    return !installerMd5.isEmpty() && !installerUrl.isEmpty() && !newestVersion.isEmpty();
}

bool UpdateConfig::parseFixUpdatePacket(const QString &platform)
{
    fixUpdatePacketMd5.clear();
    fixUpdatePacketUrl.clear();
    if (!configData.isEmpty()) {
        QJsonObject object;
        if (platformObject(configData, platform, &object)) {
            const QJsonObject packet = child(object, "fixUpdatePacket");
            fixUpdatePacketMd5 = md5Text(packet, "fixUpdatePacketMd5");
            fixUpdatePacketUrl = text(packet, "fixUpdatePacketUrl");
            fixUpdateUesedVersion = array(packet, "fixUpdateUesedVersion");
        }
        qDebug() << "fixUpdatePacketMd5" << fixUpdatePacketMd5;
        qDebug() << "fixUpdatePacketUrl" << fixUpdatePacketUrl;
    }
    // analyzeConfig() restarts the run on false, so a description has to carry this package even
    // for versions that do not need it.
    return !fixUpdatePacketMd5.isEmpty() && !fixUpdatePacketUrl.isEmpty();
}

bool UpdateConfig::parsePartialPacket(const QString &platform, const QString &mainAppVersion)
{
    partialPacketMd5.clear();
    partialPacketUrl.clear();
    replacePacketMd5.clear();
    replacePacketUrl.clear();
    // Entries are inserted one by one under their path, so those of an earlier parse would stay in
    // the map without this.
    patchMap.clear();
    hasPartialPacket = false;
    if (!configData.isEmpty()) {
        QJsonObject object;
        if (platformObject(configData, platform, &object)) {
            const QJsonObject packets = child(object, "partialPacket");
            // The key must equal the installed version as text: an entry for 1.2 does not serve
            // 1.2.0. Without an entry hasPartialPacket stays false and the caller turns to the
            // full installer.
            if (packets.contains(mainAppVersion)) {
                hasPartialPacket = true;
                const QJsonObject packet = packets.value(mainAppVersion).toObject();
                partialPacketMd5 = md5Text(packet, "partialPacketMd5");
                partialPacketUrl = text(packet, "partialPacketUrl");
                replacePacketMd5 = md5Text(packet, "replacePacketMd5");
                replacePacketUrl = text(packet, "replacePacketUrl");
                const QJsonObject modify = child(packet, "modify");
                deleteFiles = array(modify, "delete");
                addFiles = array(modify, "add");
                const QJsonObject patch = child(modify, "patch");
                // The key is the file's path relative to the installation; isOldFilesMatch() and
                // backupModifiedFiles() append it to their folders.
                for (auto it = patch.constBegin(); it != patch.constEnd(); ++it) {
                    const QJsonObject value = it.value().toObject();
                    PatchEntry entry;
                    entry.filePatch = text(value, "filePatch");
                    entry.newFileMd5 = md5Text(value, "newFileMd5");
                    entry.oldFileMd5 = md5Text(value, "oldFileMd5");
                    // Without the key the entry keeps the default of PatchEntry. The variant also
                    // accepts numbers and texts: 1 and "true" give true, 0 and "false" give false.
                    if (value.contains(QLatin1String("exec")))
                        entry.exec = value.value(QLatin1String("exec")).toVariant().toBool();
                    patchMap.insert(it.key(), entry);
                }
            }
        }
        qDebug() << "partialPacketMd5:" << partialPacketMd5;
        qDebug() << "partialPacketUrl:" << partialPacketUrl;
        qDebug() << "replacePacketMd5:" << replacePacketMd5;
        qDebug() << "replacePacketUrl:" << replacePacketUrl;
    }
    return !partialPacketMd5.isEmpty() && !partialPacketUrl.isEmpty() && !replacePacketMd5.isEmpty()
        && !replacePacketUrl.isEmpty();
}

bool UpdateConfig::parseSettings(const QString &platform)
{
    QJsonObject object;
    if (configData.isEmpty() || !platformObject(configData, platform, &object))
        return true;
    const QJsonObject settings = child(object, "settings");
    settingsDelete = array(settings, "delete");
    const QJsonObject add = child(settings, "add");
    // Only JSON strings keep their value here; a number or a boolean is stored as an empty text.
    for (auto it = add.constBegin(); it != add.constEnd(); ++it)
        settingsAdd.insert(it.key(), it.value().toString());
    return true;
}
