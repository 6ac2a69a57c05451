/*
 * Runs the openssl command line program to write a fresh P-256 key and a certificate signed by
 * that key into the caller's folder as PEM files, then loads both files back as Qt objects.
 */
#include "selfsignedcertificate.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

// Blocks until openssl has ended. `certificate` and `key` are written through without a check, so
// they must not be null, while `error` may be.
bool SelfSignedCertificate::create(const QString &folder, const QString &commonName,
                                   const QStringList &alternativeNames,
                                   QSslCertificate *certificate, QSslKey *key, QString *error)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    if (program.isEmpty()) {
        if (error)
            *error = QStringLiteral("openssl is not installed");
        return false;
    }
    const QString keyPath = folder + QStringLiteral("/key.pem");
    const QString certificatePath = folder + QStringLiteral("/certificate.pem");
    // -nodes leaves the key file without a passphrase, so it can be loaded below without one.
    QStringList arguments = { QStringLiteral("req"),
                              QStringLiteral("-x509"),
                              QStringLiteral("-newkey"),
                              QStringLiteral("ec"),
                              QStringLiteral("-pkeyopt"),
                              QStringLiteral("ec_paramgen_curve:prime256v1"),
                              QStringLiteral("-nodes"),
                              QStringLiteral("-days"),
                              QStringLiteral("2"),
                              QStringLiteral("-subj"),
                              QStringLiteral("/CN=") + commonName,
                              QStringLiteral("-keyout"),
                              keyPath,
                              QStringLiteral("-out"),
                              certificatePath };
    if (!alternativeNames.isEmpty()) {
        arguments << QStringLiteral("-addext")
                  << QStringLiteral("subjectAltName=") + alternativeNames.join(QLatin1Char(','));
    }
    QProcess process;
    process.start(program, arguments);
    // A failed start, a run over 30 seconds, a crash and a nonzero exit code all count as failure.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        if (error)
            *error = QString::fromLocal8Bit(process.readAllStandardError());
        return false;
    }

    QFile certificateFile(certificatePath);
    QFile keyFile(keyPath);
    if (!certificateFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly))
        return false;
    *certificate = QSslCertificate(&certificateFile, QSsl::Pem);
    *key = QSslKey(&keyFile, QSsl::Ec, QSsl::Pem);
    // PEM that cannot be parsed gives null objects rather than an error, hence this test.
    return !certificate->isNull() && !key->isNull();
}
