/*
 * Gives each VunNetworkAccessManager a disk cache in a folder named after a user id. The id is
 * read when the manager is constructed, so setCacheFolderForUid must come first; existing managers
 * keep their folder. Until an id is set, 0 is used.
 */
#include "corekit/vunnetworkaccessmanager.h"

#include <QNetworkDiskCache>
#include <QStandardPaths>
#include <atomic>

namespace {

std::atomic<quint64> g_cacheUid { 0 };

} // namespace

VunNetworkAccessManager::VunNetworkAccessManager(QObject *parent)
    : QNetworkAccessManager(parent)
{
    auto *cache = new QNetworkDiskCache(this);
    cache->setCacheDirectory(getCacheDirectory());
    setCache(cache);
}

QString VunNetworkAccessManager::getCacheDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QLatin1Char('/')
        + QString::number(g_cacheUid.load()) + QStringLiteral("/network");
}

void VunNetworkAccessManager::setCacheFolderForUid(quint64 uid)
{
    g_cacheUid.store(uid);
}
