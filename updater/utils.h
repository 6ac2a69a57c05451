#pragma once
// The updater's static helpers: argument rules and language, the run log, file copies that
// work over files in use, MD5 texts, stopping the client's programs, the manual download page,
// the log upload and the texts of network errors. Stateless except the run log's path and
// lock and the URL opener; callable from the main thread and from the update worker thread.
// The class exists for its translation context "Utils".

#include <QByteArray>
#include <QFileDevice>
#include <QLocale>
#include <QNetworkReply>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

class Utils : public QObject
{
    Q_OBJECT

public:
    // The updater's own version, written at the top of every run log.
    static const QString updaterVersion;
    // The word that marks a file a copy has moved aside ("app.dll.updater3fa9").
    static const QString leftoverWord;

    // "a*b" gives "b", "a*b*c" gives "b", "a*" gives ""; a value without "*" stays as it is.
    static QString normalizeArgument(const QString &value);
    // "xp" when the address contains "winxp" (case-sensitive), else "win7".
    static QString platformFromUrl(const QString &url);
    // The language code of a locale: "zh", "zh-tw", "es", "ja", "ko", else "en".
    static QString systemLanguage(const QLocale &locale);
    static QString systemLanguage();
    // ":/trans/<lang>.qm" for the languages the updater is translated into, else "".
    static QString translationPath(const QString &lang);
    // The web-site base address of the client edition (configured, no trailing slash).
    static QString websiteUrl(const QString &mainAppName);

    // The run log: from now on every debug message of the process becomes one line of the
    // file; other message types are dropped.
    static void installMessageHandler(const QString &logFilePath);
    static void messageHandler(QtMsgType type, const QMessageLogContext &context,
                               const QString &message);

    // Copies `from` into `to` recursively, skipping unchanged files (same MD5), hidden
    // entries, "KoLog.txt" and folders whose base name is "backup" or "fixupdate"; links are
    // recreated with their relative targets. Each file replaces its target in one step (see
    // FolderInstall); a target in use is moved aside under a leftover name. False when `from`
    // is missing or at the first failure, and then `to` is as it was.
    static bool copyFolder(const QString &from, const QString &to);
    // Copies one file (or link), creating the target's folder: the copy is made beside the
    // target under a leftover name and renamed over it, so that a failed or killed copy
    // leaves the target as it was.
    static bool copyFile(const QString &from, const QString &to);
    // Deletes, below `folder`, every file whose suffix is "patch" or begins with the leftover
    // word.
    static void removeLeftoverFiles(const QString &folder);
    static bool removeFolder(const QString &path);
    // The 32 lower-case hexadecimal digits of the file's MD5; empty when it cannot be read.
    static QByteArray fileMd5(const QString &path);
    // The last file (by name, ignoring case) directly in `folder` whose MD5 text is `md5`.
    static QString findFileByMd5(const QString &folder, const QByteArray &md5);

    // Writes file data for the copies that install files; tests replace the writer to see a
    // disk fill up (a writer that refuses sets errno as the system would).
    using FileWriter = std::function<qint64(QFileDevice &file, const char *data, qint64 size)>;
    static void setFileWriter(FileWriter writer);
    static qint64 writeFileData(QFileDevice &file, const char *data, qint64 size);
    // Renames `from` to `to` in one step, over an existing `to` (Replace), or swaps the two
    // names (Exchange, both must exist). The install's renames go through here; tests replace
    // the renamer to see renames fail (a renamer that refuses sets errno as the system would).
    enum class RenameMode { Replace, Exchange };
    using FileRenamer = std::function<bool(const QString &from, const QString &to, RenameMode)>;
    static void setFileRenamer(FileRenamer renamer);
    static bool renameFile(const QString &from, const QString &to,
                           RenameMode mode = RenameMode::Replace);
    // The system's rename, for renamers of tests that let a call through.
    static bool systemRename(const QString &from, const QString &to, RenameMode mode);
    // Makes `name` a second hard link to `existing`; false where the file system has none (or
    // refuses one). Tests replace the linker to take the road of such file systems.
    using HardLinker = std::function<bool(const QString &existing, const QString &name)>;
    static void setHardLinker(HardLinker linker);
    static bool hardLink(const QString &existing, const QString &name);
    // Free bytes for this user on the disk that holds the existing folder `path`, -1 when
    // unknown; tests replace the probe.
    using FreeSpaceProbe = std::function<qint64(const QString &path)>;
    static void setFreeSpaceProbe(FreeSpaceProbe probe);
    static qint64 freeSpace(const QString &path);
    // Gives the open `file` its disk blocks for its first `size` bytes at once, where the file
    // system can; nothing changes where it cannot (the blocks are then found as it is written).
    static void reserveBlocks(QFileDevice &file, qint64 size);

    // Process DPI handling, before the application object exists.
    static void setDpiAwareness();

    // Stops each named program (with its child processes), in order, waiting for each; only
    // programs whose executable lies in the run's installation folder are touched.
    static void killProcesses(const QStringList &names);

    // Opens the manual download page of the edition in the user's browser; whether the system
    // accepted the address.
    static bool openDownloadPage(const QString &mainAppName, const QString &lang);
    // The address openDownloadPage hands to the desktop; tests replace the opener.
    using UrlOpener = std::function<bool(const QUrl &)>;
    static void setUrlOpener(UrlOpener opener);

    // Sends the run log to the service and waits (nested event loop) for the answer, which is
    // logged. Skipped, with a log line, when no upload secret is configured.
    static void uploadLog(const QString &logFilePath);

    // The one redirect rule of every request of the updater: the statuses followed as
    // redirects (301, 302, 303, 305, 307; not 308), and how many are followed before the
    // answer after the last one counts as a redirect loop.
    static bool isRedirect(int httpStatus);
    static const int redirectLimit;

    // The sentence for a network error (translated), or `errorString` for codes without one.
    static QString networkErrorText(QNetworkReply::NetworkError code, const QString &errorString);
};
