/*
 * Launches the updater program as a child process with one JSON argument, either as the current
 * user or under another uid and gid. Both ways share the same environment and argument and return
 * without waiting, so the caller follows the run through its QProcess.
 */
#include "secondstage.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Compact JSON passed as a single list element: no shell is involved, so quotes and spaces need no
// escaping.
QString argument(const QUrl &updateJsonUrl, const QString &installPath)
{
    const QJsonObject arguments { { "option", "-call" },
                                  { "mainAppVersion", "1.0" },
                                  { "updateJsonUrl", updateJsonUrl.toString() },
                                  { "installPath", installPath },
                                  { "mainAppName", "pelrow" },
                                  { "userName", "tester" },
                                  { "autoLoginUrl", "" } };
    return QString::fromUtf8(QJsonDocument(arguments).toJson(QJsonDocument::Compact));
}

void prepare(QProcess &process, const QString &dataHome, const QProcessEnvironment &environment)
{
    QProcessEnvironment childEnvironment = QProcessEnvironment::systemEnvironment();
    childEnvironment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    childEnvironment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Inserted last, so the caller's variables win over the inherited ones and over the two set
    // above.
    childEnvironment.insert(environment);
    process.setProcessEnvironment(childEnvironment);
    // Standard error shows up in the test's own output, while standard output stays readable
    // through the process.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

} // namespace

void SecondStage::start(QProcess &process, const QUrl &updateJsonUrl, const QString &installPath,
                        const QString &dataHome, const QProcessEnvironment &environment)
{
    prepare(process, dataHome, environment);
    process.start(QStringLiteral(VUN_UPDATER_PROGRAM), { argument(updateJsonUrl, installPath) });
}

void SecondStage::startAs(QProcess &process, uint uid, uint gid, const QUrl &updateJsonUrl,
                          const QString &installPath, const QString &dataHome,
                          const QProcessEnvironment &environment)
{
    prepare(process, dataHome, environment);
    // Switching ids needs privileges, normally root. setpriv then replaces itself with the
    // updater, so the QProcess pid is the updater's, and "--" ends setpriv's own options.
    process.start(QStringLiteral("setpriv"),
                  { QStringLiteral("--reuid=%1").arg(uid), QStringLiteral("--regid=%1").arg(gid),
                    QStringLiteral("--clear-groups"), QStringLiteral("--"),
                    QStringLiteral(VUN_UPDATER_PROGRAM), argument(updateJsonUrl, installPath) });
}
