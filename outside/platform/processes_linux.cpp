#include "platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace {

// The target of /proc/<pid>/exe; empty when the process is gone or not ours to inspect.
QString executableOf(qint64 pid)
{
    QString target = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
    const QString deleted = QStringLiteral(" (deleted)");
    if (target.endsWith(deleted))
        target.chop(deleted.size());
    return target;
}

// argv[0] of a process, for processes whose executable link cannot be read.
QString commandOf(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray data = file.read(4096);
    return QString::fromLocal8Bit(data.left(data.indexOf('\0')));
}

// Image names compare as on Windows: case-insensitively, with or without ".exe".
QString imageKey(QString name)
{
    name = name.toLower();
    if (name.endsWith(QLatin1String(".exe")))
        name.chop(4);
    return name;
}

QList<qint64> allPids()
{
    QList<qint64> pids;
    const QStringList names = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &name : names) {
        bool ok = false;
        const qint64 pid = name.toLongLong(&ok);
        if (ok && pid > 0)
            pids.append(pid);
    }
    return pids;
}

// The parent id from /proc/<pid>/stat; the command name may hold spaces and parentheses,
// so the fields are read after the last ')'.
qint64 parentOf(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray stat = file.readAll();
    const int close = stat.lastIndexOf(')');
    if (close < 0)
        return -1;
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() : -1;
}

bool insideFolder(const QString &path, const QString &folder)
{
    return !folder.isEmpty() && path.startsWith(folder + QLatin1Char('/'));
}

// Adds every descendant of the processes in `tree` to it.
void addDescendants(QSet<qint64> &tree, qint64 self)
{
    QHash<qint64, qint64> parents;
    const QList<qint64> pids = allPids();
    for (qint64 pid : pids)
        parents.insert(pid, parentOf(pid));
    bool grew = true;
    while (grew) {
        grew = false;
        for (auto it = parents.cbegin(); it != parents.cend(); ++it) {
            if (it.key() != self && !tree.contains(it.key()) && tree.contains(it.value())) {
                tree.insert(it.key());
                grew = true;
            }
        }
    }
}

} // namespace

namespace Platform {

int killProcessesByImageName(const QString &imageName, const QString &installFolder)
{
    const QString folder = QFileInfo(installFolder).canonicalFilePath();
    if (folder.isEmpty() || imageName.isEmpty())
        return 0;
    const QString key = imageKey(exeName(imageName));
    const qint64 self = getpid();

    QSet<qint64> tree;
    const QList<qint64> pids = allPids();
    for (qint64 pid : pids) {
        if (pid == self)
            continue;
        const QString exe = executableOf(pid);
        if (insideFolder(exe, folder) && imageKey(QFileInfo(exe).fileName()) == key)
            tree.insert(pid);
    }
    if (tree.isEmpty())
        return 0;

    // Stop the whole tree before killing it: a running process could start a child between
    // the scan and the kill, and a killed parent hands its children to another parent, after
    // which they can no longer be told apart. Rescan until the stopped tree no longer grows.
    QSet<qint64> stopped;
    for (;;) {
        addDescendants(tree, self);
        if (tree == stopped)
            break;
        for (qint64 pid : qAsConst(tree)) {
            if (!stopped.contains(pid))
                ::kill(pid_t(pid), SIGSTOP);
        }
        stopped = tree;
    }
    int signalled = 0;
    for (qint64 pid : qAsConst(tree)) {
        if (::kill(pid_t(pid), SIGKILL) == 0)
            ++signalled;
    }
    return signalled;
}

bool processRunning(qint64 pid, const QString &exeFileName)
{
    if (pid <= 0)
        return false;
    QString exe = executableOf(pid);
    if (exe.isEmpty())
        exe = commandOf(pid);
    if (exe.isEmpty())
        return false;
    return imageKey(QFileInfo(exe).fileName()) == imageKey(exeFileName);
}

} // namespace Platform
