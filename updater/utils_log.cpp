#include "utils.h"

#include <QDateTime>
#include <QFile>
#include <QMutex>
#include <QTextStream>

namespace {

QString &logFilePathStore()
{
    static QString path;
    return path;
}

QMutex &logMutex()
{
    static QMutex mutex;
    return mutex;
}

} // namespace

void Utils::installMessageHandler(const QString &logFilePath)
{
    {
        QMutexLocker locker(&logMutex());
        logFilePathStore() = logFilePath;
    }
    qInstallMessageHandler(&Utils::messageHandler);
}

void Utils::messageHandler(QtMsgType type, const QMessageLogContext &context,
                           const QString &message)
{
    Q_UNUSED(context);
    if (type != QtDebugMsg)
        return;
    const QString time = QStringLiteral("(%1)").arg(
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")));

    // Opened and closed for every line: what was written is on disk at any moment, so the log
    // can be uploaded while the run goes on. A line that cannot be written is lost.
    QMutexLocker locker(&logMutex());
    const QString line
        = QStringLiteral("##%1## %2 %3").arg(QStringLiteral("VunUpdater"), time, message);
    QFile file(logFilePathStore());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    QTextStream stream(&file);
    stream << line << "\r\n";
    stream.flush();
    file.close();
}
