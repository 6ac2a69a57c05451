/*
 * Puts on disk what an update test needs and reads back what the started programs left there. No
 * state is kept between calls; everything passes through paths, so a tree has to be written before
 * it is packed, and a fake program installed and started before its calls can be read. The
 * builders report failure as false. readFile reports it as empty bytes, which the functions built
 * on it take as the content.
 */
#include "updatefixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QtDebug>

namespace {

bool runTool(const QString &program, const QStringList &arguments, const QString &workingDir = {})
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (!workingDir.isEmpty())
        process.setWorkingDirectory(workingDir);
    process.start(program, arguments);
    // waitForFinished is also false when the program could not be started, so a missing tool ends
    // here too.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        qWarning() << program << arguments << "failed:" << process.readAll();
        return false;
    }
    return true;
}

} // namespace

bool UpdateFixture::writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(content) == content.size();
}

bool UpdateFixture::writeTree(const QString &root, const QMap<QString, QByteArray> &files,
                              const QString &program)
{
    for (auto it = files.constBegin(); it != files.constEnd(); ++it) {
        if (!writeFile(root + QLatin1Char('/') + it.key(), it.value()))
            return false;
    }
    // `program` has to name one of the written files or one already there: permissions of a
    // missing file cannot be set, and the result is then false.
    const QString path = root + QLatin1Char('/') + program;
    return QFile::setPermissions(path,
                                 QFile::permissions(path) | QFileDevice::ExeOwner
                                     | QFileDevice::ExeGroup | QFileDevice::ExeOther);
}

char UpdateFixture::processState(qint64 pid)
{
    const QByteArray stat = readFile(QStringLiteral("/proc/%1/stat").arg(pid));
    // The process name stands in parentheses and may itself hold ')' or spaces, so the last ')' is
    // the one to count from: in "42 (a) b) T 1" the letter two places after it is 'T'.
    const int end = stat.lastIndexOf(')');
    return end < 0 || end + 2 >= stat.size() ? '?' : stat.at(end + 2);
}

QByteArray UpdateFixture::readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray UpdateFixture::md5(const QString &path)
{
    // An unreadable file gives the MD5 of empty content, not an empty text.
    return md5Of(readFile(path));
}

QByteArray UpdateFixture::md5Of(const QByteArray &content)
{
    return QCryptographicHash::hash(content, QCryptographicHash::Md5).toHex();
}

QByteArray UpdateFixture::library(char version, int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7) % 251);
    // With a size of 800 the version lands at 0, 100, ... 700; sizes below 8 put all eight marks
    // on byte 0.
    for (int mark = 0; mark < 8; ++mark)
        bytes[mark * (size / 8)] = version;
    return bytes;
}

bool UpdateFixture::pack(const QString &folder, const QString &archivePath,
                         const QStringList &switches)
{
    // Without a trailing slash, please: fileName() is empty for "a/b/".
    const QFileInfo info(folder);
    // "7zz a" adds to an archive that exists, so old items would stay in it.
    QFile::remove(archivePath);
    // 7zz names the archive's items relative to its working folder.
    QStringList arguments { QStringLiteral("a"), QStringLiteral("-t7z"), QStringLiteral("-bd"),
                            QStringLiteral("-snl") };
    arguments << switches << QStringLiteral("--") << QFileInfo(archivePath).absoluteFilePath()
              << info.fileName();
    return runTool(QStringLiteral("7zz"), arguments, info.absolutePath());
}

bool UpdateFixture::makePatch(const QString &oldFile, const QString &newFile,
                              const QString &patchFile)
{
    QDir().mkpath(QFileInfo(patchFile).path());
    return runTool(QStringLiteral("bsdiff"), { oldFile, newFile, patchFile });
}

bool UpdateFixture::installFakeProgram(const QString &path)
{
    // QFile::copy does not overwrite an existing file.
    QFile::remove(path);
    QDir().mkpath(QFileInfo(path).path());
    if (!QFile::copy(QStringLiteral(VUN_FAKE_PROGRAM), path))
        return false;
    return QFile::setPermissions(
        path, QFile::permissions(path) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}

QByteArray UpdateFixture::fakeProgramBytes()
{
    return readFile(QStringLiteral(VUN_FAKE_PROGRAM));
}

QList<QStringList> UpdateFixture::recordedCalls(const QString &path)
{
    QList<QStringList> calls;
    const QList<QByteArray> lines = readFile(path + QLatin1String(".calls")).split('\n');
    for (const QByteArray &line : lines) {
        // The text after the last newline is empty and no call; a start without arguments is "[]"
        // and still counts, as an empty list.
        if (line.isEmpty())
            continue;
        QStringList arguments;
        for (const QJsonValue &value : QJsonDocument::fromJson(line).array())
            arguments << value.toString();
        calls << arguments;
    }
    return calls;
}
