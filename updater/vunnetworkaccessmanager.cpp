#include "vunnetworkaccessmanager.h"

#include <QNetworkReply>
#include <QtDebug>

namespace Updater {

VunNetworkAccessManager::VunNetworkAccessManager(QObject *parent)
    : QNetworkAccessManager(parent)
{
    connect(this, &QNetworkAccessManager::sslErrors, this, &VunNetworkAccessManager::copeSslErrors);
}

void VunNetworkAccessManager::copeSslErrors(QNetworkReply *reply, const QList<QSslError> &errors)
{
    // Nothing is ignored: the reply fails with the handshake error. The reasons go to the run
    // log, where the generic error text alone would not tell them.
    QStringList reasons;
    for (const QSslError &error : errors)
        reasons.append(error.errorString());
    qDebug() << "ssl errors" << reply->url().toString() << reasons;
}

} // namespace Updater
