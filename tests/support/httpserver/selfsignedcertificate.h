#pragma once
// Makes a self-signed certificate and its key for a test run with the openssl program.

#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QStringList>

class SelfSignedCertificate
{
public:
    // A certificate for `commonName`, also valid for the given subject alternative names
    // ("IP:127.0.0.1", "DNS:localhost"); files are written into `folder`. False (with the
    // program's messages in `error`) when openssl is missing or fails.
    static bool create(const QString &folder, const QString &commonName,
                       const QStringList &alternativeNames, QSslCertificate *certificate,
                       QSslKey *key, QString *error = nullptr);
};
