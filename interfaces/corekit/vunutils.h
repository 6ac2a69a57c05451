#pragma once
// Static helpers of the client: data folders, web addresses, the updater hand-over, the
// diagnostics upload, and small file and text helpers. Callable from any thread unless
// said otherwise.

#include <QDate>
#include <QPixmap>
#include <QString>
#include <QtGlobal>

class VunUtils
{
public:
    // The server data folder: AppData + "/server2" (the launcher creates it).
    static QString getServer2path();
    // The folder of the local web pages and sounds beside the program: "<dir>/html".
    static QString getLocalHtmlPath();

    // The service's web site (setting "webSiteUrl"), without a trailing slash. `forPaths`
    // true gives the bare base that callers append paths to; false the home page for the
    // interface language (base + "/cn" for Chinese, base + "/en" otherwise).
    static QString getDomainUrl(bool forPaths);
    // Pages of the web site: 2 finance, 3 new features, 4 user agreement, 8 remote-screen
    // help; any other type gives the home page.
    static QString genQuorvelUrl(int type);

    // Starts the updater's first stage: "VunUpdater" beside the program, with the arguments
    // version, update address, installation folder, program name, account and, when
    // `autoLoginUrl` is not empty, that URL. Characters that no file name may hold are
    // replaced in the account (the updater names its run log after it). True when started.
    static bool callUpdateProgram(const QString &version, const QString &updateUrl,
                                  const QString &account, const QString &autoLoginUrl);
    // Starts the hardware repair assistant "VunAssistant" beside the program; true when
    // started.
    static bool callVUNAssistant();

    // Upload the crash dumps (AppData + "/dump") or the log files (AppData + "/log") to the
    // log-upload address (setting "logUploadUrl") on the calling thread's event loop, and
    // return at once. While an upload runs it holds "dumpfile.lock" or "logfile.lock" in a
    // folder of the user's own (the runtime folder, else AppData: dumpLockPath(),
    // logLockPath()); false when that lock is already held (an upload is running) or
    // nothing is to be sent. Uploaded dumps and their log copies are deleted; log files
    // stay. `flags` is passed on to the server as it is.
    static bool uploadDumpFiles(quint64 uid, const QString &account, const QString &extra,
                                int flags);
    static bool uploadDebugFiles(quint64 uid, const QString &account, const QString &extra,
                                 int flags);
    static QString dumpLockPath();
    static QString logLockPath();

    // Whether process `pid` runs the program `exeName` ("pelrow.exe" matches "pelrow").
    static bool processExist(qint64 pid, const QString &exeName);

    // The image in a file, turned upright as its metadata says; null when unreadable.
    static QPixmap loadFromPath(const QString &path);

    // Title of a message box by its icon (QMessageBox::Icon: 1 information, 2 warning,
    // 3 critical, 4 question); the application title for any other.
    static QString getMessageBoxTitle(int icon);
    static QString getAppTitle();

    // The class or meeting number that a shared invitation text carries: digits after a
    // label such as "Class number:", "Meeting ID:" or "课堂号：", or the "sn" query item of a
    // "pelrow://" link; 6 to 12 digits, blanks and dashes between them dropped. Empty when the
    // text carries none; a bare number is no class number.
    static QString getSnFromText(const QString &text);

    // `path` itself when nothing is there, else the first free "name(1).ext", "name(2).ext".
    static QString handleSameFileName(const QString &path);
    // Whether a file can be created in `path`; otherwise `error` says why, for the user.
    static bool folderIsWriteable(const QString &path, QString &error);
    // Total size in bytes of the files below `path` (symbolic links not followed).
    static qulonglong dirFileSize(const QString &path);

    // Device pixel ratio of the screen the main window is on (1.0 until set).
    static qreal deviceRatio();
    static void setDeviceRatio(qreal ratio);

    // A date in the C locale's words, e.g. toString(date, "yyyy-MM-dd").
    static QString toString(const QDate &date, const QString &format);
};
