#pragma once
// Fixture builders for the updater's tests: files and their MD5 texts, 7z packages made with
// 7zz, bsdiff patches made with bsdiff, copies of the fake program (tests/support/fakeprogram)
// under the names of the programs the updater starts, and the calls they recorded.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class UpdateFixture
{
public:
    // Writes `content` to `path`, creating its folders.
    static bool writeFile(const QString &path, const QByteArray &content);
    static QByteArray readFile(const QString &path);
    // Writes each file of `files` (relative path, content) below `root`; `program` (relative)
    // is made executable for everyone.
    static bool writeTree(const QString &root, const QMap<QString, QByteArray> &files,
                          const QString &program);
    // The state letter of a process in /proc ('T' when stopped), '?' when it is gone.
    static char processState(qint64 pid);
    // The 32 lower-case hexadecimal digits of the file's MD5, as the description writes them.
    static QByteArray md5(const QString &path);
    static QByteArray md5Of(const QByteArray &content);

    // A library file of `size` bytes for version `version`: the same bytes for every version
    // but eight places that hold the version, so that bsdiff finds most of it unchanged.
    static QByteArray library(char version, int size);

    // Packs `folder` into the 7z archive `archivePath` with 7zz, the folder's name as the top
    // folder of the archive. `switches` are passed to 7zz before the names (for example
    // "-m0=BCJ2"). False (and the tool's output in the log) when 7zz fails.
    static bool pack(const QString &folder, const QString &archivePath,
                     const QStringList &switches = {});
    // A BSDIFF40 patch from `oldFile` to `newFile`, made by bsdiff.
    static bool makePatch(const QString &oldFile, const QString &newFile, const QString &patchFile);

    // Copies the fake program to `path` (executable); it records each start in
    // `path` + ".calls".
    static bool installFakeProgram(const QString &path);
    // The bytes of the fake program, for packages that carry it under a new name.
    static QByteArray fakeProgramBytes();
    // The argument lists of every recorded start of the fake program at `path`, in order.
    static QList<QStringList> recordedCalls(const QString &path);
};
