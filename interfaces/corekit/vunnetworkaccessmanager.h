#pragma once
// The client's network access manager: a QNetworkAccessManager with a disk cache in the
// current user's cache folder. Clearing the cache removes what lies inside that folder and
// keeps the folder; its parent holds other data of the user and is never removed.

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
