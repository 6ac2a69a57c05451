#pragma once
// The client's network access manager: a QNetworkAccessManager with a disk cache in the
// current user's cache folder. The folder's parent belongs to that user's cache alone, so
// it may be removed as a whole to clear the cache.

#include <QNetworkAccessManager>
#include <QString>

class VunNetworkAccessManager : public QNetworkAccessManager
{
    Q_OBJECT

public:
    explicit VunNetworkAccessManager(QObject *parent = nullptr);

    // QStandardPaths::CacheLocation + "/<uid>/network"; uid 0 before a user is known.
    static QString getCacheDirectory();
    // Managers created afterwards cache in that user's folder. Any thread.
    static void setCacheFolderForUid(quint64 uid);
};
