/*
 * Builds the child's argument and environment, then starts the process without waiting, so the
 * caller keeps `process` and finds out there whether it started.
 */
#include "secondstage.h"

#include <QJsonDocument>
#include <QJsonObject>

void SecondStage::start(QProcess &process, const QUrl &updateJsonUrl, const QString &installPath,
                        const QString &dataHome, const QProcessEnvironment &environment)
{
    const QJsonObject arguments { { "option", "-call" },
                                  { "mainAppVersion", "1.0" },
                                  { "updateJsonUrl", updateJsonUrl.toString() },
                                  { "installPath", installPath },
                                  { "mainAppName", "pelrow" },
                                  { "userName", "tester" },
                                  { "autoLoginUrl", "" } };
    QProcessEnvironment childEnvironment = QProcessEnvironment::systemEnvironment();
    childEnvironment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    childEnvironment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Inserted last, so a variable in `environment` replaces the inherited one and also the two
    // set above.
    childEnvironment.insert(environment);
    process.setProcessEnvironment(childEnvironment);
    // The child's standard error goes straight to the test's own, while its standard output stays
    // readable through `process`.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral(VUN_UPDATER_PROGRAM),
                  { QString::fromUtf8(QJsonDocument(arguments).toJson(QJsonDocument::Compact)) });
}
