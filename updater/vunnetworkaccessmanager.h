#pragma once
// The network access manager every request of the updater goes through (package downloads,
// the description download, the log upload). Certificates are verified: a certificate error
// is never ignored, so it fails the request like any other network error. In the namespace
// Updater: corekit has a class of the same name.

#include <QList>
#include <QNetworkAccessManager>
#include <QSslError>

class QNetworkReply;

namespace Updater {

class VunNetworkAccessManager : public QNetworkAccessManager
{
    Q_OBJECT

public:
    explicit VunNetworkAccessManager(QObject *parent = nullptr);

private slots:
    void copeSslErrors(QNetworkReply *reply, const QList<QSslError> &errors);
};

} // namespace Updater
