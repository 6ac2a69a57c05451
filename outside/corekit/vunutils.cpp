#include "corekit/vunutils.h"

#include "corekit/vunsettings.h"
#include "logupload.h"
#include "platform.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImageReader>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QThread>
#include <QUrl>
#include <QUrlQuery>
#include <atomic>

namespace {

const char kContext[] = "VunUtils";
const QString kDefaultWebSite = QStringLiteral("https://www.quorvel.example");
const QString kDefaultLogUpload = QStringLiteral("https://log.quorvel.example/client/upload");

// Atomic so that one thread may set the ratio while another reads it; it reads 1.0 until
// setDeviceRatio is called.
std::atomic<double> g_deviceRatio { 1.0 };

QString tr(const char *text)
{
    return QCoreApplication::translate(kContext, text);
}

QString appData()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString programBeside(const QString &baseName)
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + Platform::exeName(baseName);
}

QString langPath()
{
    return VunSettings::instance()->getUiLang() == QLatin1String("zh") ? QStringLiteral("/cn")
                                                                       : QStringLiteral("/en");
}

// Characters no file name may hold on either platform, and control characters.
QString fileNameSafe(QString text)
{
    // Each unsafe character becomes one underscore, so "a/b:c" gives "a_b_c".
    static const QRegularExpression unsafe(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]"));
    text.replace(unsafe, QStringLiteral("_"));
    // These two names pass the pattern yet mean folders, so they are replaced whole. An empty text
    // stays empty.
    if (text == QLatin1String(".") || text == QLatin1String(".."))
        text = QStringLiteral("_");
    return text;
}

bool startUpload(LogUpload::Kind kind, quint64 uid, const QString &account, const QString &extra,
                 int flags)
{
    const QUrl url(VunSettings::instance()
                       ->getSetting(QStringLiteral("logUploadUrl"), kDefaultLogUpload)
                       .toString());
    auto *upload = new LogUpload(kind, url);
    // An upload still running when the application object goes is ended with it, which
    // releases its lock file.
    QCoreApplication *app = QCoreApplication::instance();
    // Qt allows a parent only in the same thread, so an upload begun on a worker thread stays
    // unparented and relies on deleting itself.
    if (app && app->thread() == QThread::currentThread())
        upload->setParent(app);
    // The fields must be in place before start(), after which the object may be gone and must not
    // be touched.
    upload->setFields(uid, account, extra, flags);
    return upload->start(); // deletes itself when done or when it cannot start
}

} // namespace

QString VunUtils::getServer2path()
{
    return appData() + QStringLiteral("/server2");
}

QString VunUtils::getLocalHtmlPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/html");
}

// With forPaths true the result is the bare site root, for callers that append a path; with false
// it ends in the language directory.
QString VunUtils::getDomainUrl(bool forPaths)
{
    QString base = VunSettings::instance()
                       ->getSetting(QStringLiteral("webSiteUrl"), kDefaultWebSite)
                       .toString();
    // Trailing slashes are cut because the paths appended later begin with one.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return forPaths ? base : base + langPath();
}

QString VunUtils::genQuorvelUrl(int type)
{
    const QString base = getDomainUrl(true);
    switch (type) {
    case 2:
        return base + QStringLiteral("/finance/index.html");
    case 3:
        return base + langPath() + QStringLiteral("/newfeatures.html");
    case 4:
        return base + langPath() + QStringLiteral("/agreement.html");
    case 8:
        return base + langPath() + QStringLiteral("/help/remote-screen.html");
    default:
        return getDomainUrl(false);
    }
}

// True means only that the process was launched: it runs detached, so its exit code is not seen
// here.
bool VunUtils::callUpdateProgram(const QString &version, const QString &updateUrl,
                                 const QString &account, const QString &autoLoginUrl)
{
    const QString program = programBeside(QStringLiteral("VunUpdater"));
    if (!QFileInfo(program).isExecutable()) {
        qWarning().noquote() << "updater not found:" << QDir::toNativeSeparators(program);
        return false;
    }
    QStringList arguments = {
        version,
        updateUrl,
        QDir::toNativeSeparators(QCoreApplication::applicationDirPath()),
        QCoreApplication::applicationName(),
        fileNameSafe(account),
    };
    // The arguments are positional, so the optional URL goes last and the places of the others do
    // not shift.
    if (!autoLoginUrl.isEmpty())
        arguments.append(autoLoginUrl);
    // The auto-login URL may carry a ticket: it is not logged.
    qInfo().noquote() << "start updater" << QDir::toNativeSeparators(program) << version
                      << updateUrl;
    const bool started
        = QProcess::startDetached(program, arguments, QCoreApplication::applicationDirPath());
    if (!started)
        qWarning() << "updater did not start";
    return started;
}

bool VunUtils::callVUNAssistant()
{
    const QString program = programBeside(QStringLiteral("VunAssistant"));
    if (!QFileInfo(program).isExecutable()) {
        qWarning().noquote() << "assistant not found:" << QDir::toNativeSeparators(program);
        return false;
    }
    return QProcess::startDetached(program, {}, QCoreApplication::applicationDirPath());
}

bool VunUtils::uploadDumpFiles(quint64 uid, const QString &account, const QString &extra, int flags)
{
    return startUpload(LogUpload::Dumps, uid, account, extra, flags);
}

bool VunUtils::uploadDebugFiles(quint64 uid, const QString &account, const QString &extra,
                                int flags)
{
    // Both uploads are started before the results are combined; written inside the || expression,
    // a started dump upload would skip the logs. True means at least one started.
    const bool dumps = startUpload(LogUpload::Dumps, uid, account, extra, flags);
    const bool logs = startUpload(LogUpload::Logs, uid, account, extra, flags);
    return dumps || logs;
}

// The locks say "an upload of this user runs". In the shared temporary folder another user
// could create them first and block every upload (or two users would block each other), so
// they live in a folder only this user can enter: the runtime folder, which Qt accepts only
// when it is the user's own and 0700, else the data folder.
static QString uploadLockFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        QDir().mkpath(folder);
    }
    return folder;
}

QString VunUtils::dumpLockPath()
{
    return QDir(uploadLockFolder()).filePath(QStringLiteral("dumpfile.lock"));
}

QString VunUtils::logLockPath()
{
    return QDir(uploadLockFolder()).filePath(QStringLiteral("logfile.lock"));
}

bool VunUtils::processExist(qint64 pid, const QString &exeName)
{
    return Platform::processRunning(pid, exeName);
}

QPixmap VunUtils::loadFromPath(const QString &path)
{
    QImageReader reader(path);
    // Applies the orientation stored in the picture, such as an EXIF rotation, which the reader
    // otherwise ignores.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

QString VunUtils::getMessageBoxTitle(int icon)
{
    switch (icon) {
    case 1:
        return tr("Information");
    case 2:
        return tr("Warning");
    case 3:
        return tr("Error");
    case 4:
        return tr("Question");
    default:
        return getAppTitle();
    }
}

QString VunUtils::getAppTitle()
{
    return tr("Pelrow");
}

// A labelled number wins over a link: "Meeting ID: 318 205 774" is captured with its blanks and
// returned as "318205774". Only the first labelled match is tried, and an empty string means
// nothing was found.
QString VunUtils::getSnFromText(const QString &text)
{
    // A number in groups of three or four digits split by blanks or dashes, or one run of
    // digits; never the start of a longer number.
    static const QString number
        = QStringLiteral("(\\d{3,4}(?:[ \\-]\\d{3,4}){1,3}|\\d{6,12})(?!\\d)");
    static const QRegularExpression labelled(
        QStringLiteral("(?:\\b(?:class(?:room)?|meeting|room)\\s*(?:number|no\\.?|id|sn|code)"
                       "|(?:课堂|会议|课|房间)(?:号码|号|ID))"
                       "\\s*[:：#]?\\s*")
            + number,
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression link(QStringLiteral("pelrow://[^\\s\"'<>]+"));
    static const QRegularExpression sixToTwelve(QStringLiteral("^\\d{6,12}$"));

    const QRegularExpressionMatch match = labelled.match(text);
    if (match.hasMatch()) {
        const QString sn = match.captured(1).remove(QLatin1Char(' ')).remove(QLatin1Char('-'));
        // The length is checked again after joining: four groups of four digits match the pattern
        // but make 16 digits, so the search moves on to the links.
        if (sixToTwelve.match(sn).hasMatch())
            return sn;
    }

    QRegularExpressionMatchIterator links = link.globalMatch(text);
    while (links.hasNext()) {
        const QUrl url(links.next().captured(0));
        const QString sn = QUrlQuery(url).queryItemValue(QStringLiteral("sn"));
        if (sixToTwelve.match(sn).hasMatch())
            return sn;
    }
    return QString();
}

QString VunUtils::handleSameFileName(const QString &path)
{
    // exists() follows a link and is false when its target is gone, yet the name is still taken,
    // hence the second test.
    auto used = [](const QString &candidate) {
        const QFileInfo info(candidate);
        return info.exists() || info.isSymLink();
    };
    if (path.isEmpty() || !used(path))
        return path;
    const QFileInfo info(path);
    const QString folder = info.path();
    const QString name = info.fileName();
    // "archive.tar.gz" numbers before the last suffix; ".profile" and "README" at the end.
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString suffix = dot > 0 ? name.mid(dot) : QString();
    // Counts up until a name is free: "archive.tar.gz" becomes "archive.tar(1).gz", then
    // "archive.tar(2).gz". The file itself is not created here.
    for (int n = 1;; ++n) {
        const QString candidate
            = QDir(folder).filePath(stem + QStringLiteral("(%1)").arg(n) + suffix);
        if (!used(candidate))
            return candidate;
    }
}

bool VunUtils::folderIsWriteable(const QString &path, QString &error)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isDir()) {
        error = tr("The folder does not exist: %1").arg(QDir::toNativeSeparators(path));
        return false;
    }
    // Creating a real file tests the access directly instead of reading permission flags. The
    // probe has a unique name and is removed when it goes out of scope.
    QTemporaryFile probe(QDir(path).filePath(QStringLiteral(".writetest-XXXXXX")));
    if (!probe.open()) {
        error = tr("No permission to save files in %1").arg(QDir::toNativeSeparators(path));
        return false;
    }
    error.clear();
    return true;
}

qulonglong VunUtils::dirFileSize(const QString &path)
{
    qulonglong total = 0;
    // Hidden and system files count too; symbolic links are left out, so what they point to is not
    // added.
    QDirIterator it(path, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        // A negative size would wrap to a huge unsigned number, so it counts as zero.
        total += qulonglong(qMax<qint64>(0, it.fileInfo().size()));
    }
    return total;
}

qreal VunUtils::deviceRatio()
{
    return g_deviceRatio.load();
}

void VunUtils::setDeviceRatio(qreal ratio)
{
    g_deviceRatio.store(ratio);
}

// The C locale keeps day and month names in English whatever the user's locale.
QString VunUtils::toString(const QDate &date, const QString &format)
{
    return QLocale::c().toString(date, format);
}
