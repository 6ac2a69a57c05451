#include "logsetup.h"

#include "corekit/vunsettings.h"
#include "logappender.h"
#include "logfolders.h"
#include "logkit.h"
#include "logmessagehandler.h"
#include "logrecovery.h"

#include <QDebug>
#include <QFile>
#include <QRegularExpression>
#include <QSysInfo>

namespace {

// The reading side's key; its private half is kept by those who read the logs, never here.
const char kDefaultLogPublicKey[]
    = "6149448c3158e33f06156ea13894ef33ae4edc59119fc8b1d40d9c9dff720544"
      "12ef11e879e603a84bf209f833dfbc71fb9c0f90b7aaf4600b62a0787f8c4474";

QString g_namePrefix = QStringLiteral("Farlox");

} // namespace

QString logPublicKey()
{
    const QString configured
        = VunSettings::instance()->getSetting(QStringLiteral("logPublicKey"), QString()).toString();
    static const QRegularExpression hex(QStringLiteral("\\A[0-9a-fA-F]{128}\\z"));
    // A malformed setting must not turn encryption off: the logs would be written in clear.
    return hex.match(configured).hasMatch() ? configured
                                            : QString::fromLatin1(kDefaultLogPublicKey);
}

QString setupLogAppender(const QString &name)
{
    g_namePrefix = name;
    const QString folder = logFolder();
    LogKit::setLogLevel(LogKit::Info);
    setLogConsoleEcho(false);
    setLogMaxFileSize(10 * 1024 * 1024);
    const QString key = logPublicKey();
    const QString report = recoverMmapBuffers(true, folder, g_namePrefix, key);
    copyLogsForDumps(g_namePrefix);
    openLogWriter(LogWriterAsync, true, QFile::encodeName(folder).constData(),
                  g_namePrefix.toUtf8().constData(), key.toLatin1().constData());
    // The writer is asynchronous: the start lines reach the file now, not with the next block.
    flushLogWriter();
    return report;
}

void initLog(const QString &appName, const QString &version)
{
    const QString report = setupLogAppender(appName);
    qInstallMessageHandler(logMessageHandler);
    QMessageLogger("main", 57, Q_FUNC_INFO).info().noquote() << report;
    QMessageLogger("main", 58, Q_FUNC_INFO).info()
        << "Version: " << version << " OS: " << QSysInfo::prettyProductName();
}
