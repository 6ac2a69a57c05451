/*
 * Matches leftover files to log files by the process id in their names. Buffer files carry the id
 * as the second part and dumps as the first; both pass through the same strict id check before the
 * id goes into a file name filter. A match counts only when exactly one log file fits, since
 * otherwise the target would be ambiguous.
 */
#include "logrecovery.h"

#include "corekit/vunutils.h"
#include "logbufferlock.h"
#include "logfiles.h"
#include "logfolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A process id as it stands in a file name: plain decimal digits, nothing else. Anything
// else would be read as another number or, in a name filter, as a wildcard.
bool readProcessId(const QString &text, qint64 *pid)
{
    bool ok = false;
    const qulonglong value = text.toULongLong(&ok);
    // Converting back rejects spellings the parser accepts: "007" parses to 7, whose text "7"
    // differs from the input.
    if (!ok || QString::number(value) != text)
        return false;
    *pid = static_cast<qint64>(value);
    return true;
}

QStringList logFilesOf(const QString &folder, const QString &prefix, const QString &pid)
{
    return QDir(folder).entryList({ QStringLiteral("%1_*_%2.xlog").arg(prefix, pid) }, QDir::Files);
}

} // namespace

QString recoverMmapBuffers(bool compress, const QString &folder, const QString &prefix,
                           const QString &publicKey)
{
    QString report;
    const QFileInfoList buffers
        = QDir(folder).entryInfoList({ QStringLiteral("*.mmap2") }, QDir::Files, QDir::Time);
    for (const QFileInfo &buffer : buffers) {
        const QStringList parts = buffer.completeBaseName().split(QLatin1Char('_'));
        qint64 pid = 0;
        // Without a readable id no log file can be found for the buffer, so it is dropped.
        // "Farlox_1234.mmap2" gives the parts "Farlox" and "1234".
        if (parts.size() < 2 || !readProcessId(parts.at(1), &pid)) {
            QFile::remove(buffer.absoluteFilePath());
            continue;
        }
        const QString exeName = parts.at(0) + QLatin1String(".exe");
        // The executable name is checked along with the id because the system reuses ids. A buffer
        // with this process's own id is reported but still recovered: the writer is not open yet,
        // so an earlier process left it.
        if (VunUtils::processExist(pid, exeName)) {
            if (!report.isEmpty())
                report += QLatin1Char('\n');
            report += QStringLiteral("exist process:%1 %2").arg(exeName, parts.at(1));
            // That process's live buffer: it deletes it when it closes its log.
            if (pid != QCoreApplication::applicationPid())
                continue;
        }
        const QStringList logs = logFilesOf(folder, prefix, parts.at(1));
        // With no log file, or several, there is no single target to write to, and the buffer is
        // discarded instead.
        if (logs.size() == 1) {
            recoverLogBuffer(compress, QFile::encodeName(folder).toStdString(),
                             prefix.toUtf8().toStdString(),
                             QFile::encodeName(logs.first()).toStdString(),
                             publicKey.toLatin1().constData(), pid);
        } else {
            // Unless another start is writing it out just now.
            const LogBufferLock lock(QFile::encodeName(buffer.absoluteFilePath()).toStdString());
            if (lock.held())
                QFile::remove(buffer.absoluteFilePath());
        }
    }
    return report;
}

void copyLogsForDumps(const QString &prefix)
{
    const QString dumps = dumpFolder();
    const QString logs = logFolder();
    const QFileInfoList files
        = QDir(dumps).entryInfoList({ QStringLiteral("*.dmp") }, QDir::Files, QDir::Time);
    for (const QFileInfo &dump : files) {
        const QStringList parts = dump.completeBaseName().split(QLatin1Char('_'));
        qint64 pid = 0;
        // "1234_ab.dmp" yields the id 1234, and its log is copied as "1234_ab.xlog"; a dump name
        // without an underscore is skipped.
        if (parts.size() <= 1 || !readProcessId(parts.at(0), &pid))
            continue;
        const QStringList matches = logFilesOf(logs, prefix, parts.at(0));
        if (matches.size() != 1)
            continue;
        // An existing copy is kept: QFile::copy does not overwrite.
        QFile::copy(logs + QDir::separator() + matches.first(),
                    QDir::toNativeSeparators(dumps + QLatin1Char('/') + dump.completeBaseName()
                                             + QLatin1String(".xlog")));
    }
}
