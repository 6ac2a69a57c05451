/*
 * Turns the run's arguments into folders, settings, a run log and a translator. The steps hand
 * their values on through the ExtractArguments object, which fixes their order in prepare():
 * deriveFolders() sets the folders and the platform that the settings and the log name need, and
 * the translator comes last because the settings can change the language.
 */
#include "runenvironment.h"

#include "extractarguments.h"
#include "utils.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTranslator>

namespace {

// Replaces character by character, so the length stays the same: "../x" becomes ".._x". Dots are
// kept, which leaves version numbers readable.
QString fileNamePart(QString value)
{
    for (QChar &c : value) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20)
            c = QLatin1Char('_');
    }
    return value;
}

} // namespace

// The translations are linked into the program from a static library: referencing their
// registration keeps them in. Outside any namespace, as the resource macro requires.
static void registerTranslations()
{
    Q_INIT_RESOURCE(updatertranslations);
}

void RunEnvironment::prepare(ExtractArguments *arguments, bool secondStage,
                             const QString &systemLanguage)
{
    deriveFolders(arguments);
    // The first stage skips this block: its lang stays as it is, and no log file is opened here.
    if (secondStage) {
        const QString logFolder = readClientSettings(arguments, systemLanguage);
        // workDir ends in a slash, so the joined text has two in a row; cleanPath() folds them
        // into one.
        arguments->logFilePath = QDir::cleanPath(
            logFolder + QLatin1Char('/') + logFileName(*arguments, QDateTime::currentDateTime()));
        Utils::installMessageHandler(arguments->logFilePath);
    }
    installTranslator(arguments->lang);
}

QString RunEnvironment::applicationDataRoot()
{
    // The folder above the updater's own data folder. Cleaned as text: the updater's own
    // folder need not exist for its parent to be meant.
    const QString own = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // For /home/u/.local/share/Upd the text becomes /home/u/.local/share/Upd/.. and is cleaned to
    // /home/u/.local/share.
    return QDir::cleanPath(QDir(own).absolutePath() + QLatin1String("/.."));
}

void RunEnvironment::deriveFolders(ExtractArguments *arguments)
{
    // A client named "app" gets app and app/VunUpdater/ under the root. Other code here relies on
    // dataDir having no slash at its end and workDir having one.
    arguments->dataDir = applicationDataRoot() + QLatin1Char('/') + arguments->mainAppName;
    arguments->workDir = arguments->dataDir + QLatin1String("/VunUpdater/");
    if (!QDir(arguments->workDir).exists())
        QDir().mkpath(arguments->workDir);
    arguments->platform = Utils::platformFromUrl(arguments->updateJsonUrl);
}

QString RunEnvironment::readClientSettings(ExtractArguments *arguments,
                                           const QString &systemLanguage)
{
    const QString path = arguments->dataDir + QLatin1String("/settings.ini");
    if (!QFileInfo::exists(path))
        return arguments->workDir;
    const QSettings settings(path, QSettings::IniFormat);
    // The default stands in for a missing "lang" key. When the whole file is missing, the early
    // return above leaves lang unchanged.
    const QString defaultLang
        = arguments->mainAppName == QLatin1String("pelrow") ? QStringLiteral("zh") : systemLanguage;
    arguments->lang = settings.value(QStringLiteral("lang"), defaultLang).toString();
    if (settings.value(QStringLiteral("CatUpdateLog"), false).toBool())
        return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    return arguments->workDir;
}

QString RunEnvironment::logFileName(const ExtractArguments &arguments, const QDateTime &start)
{
    // An empty value still takes its place, so two underscores then follow each other and the
    // order of the parts stays fixed. The start time needs no replacing, as its format yields only
    // digits, dots and a hyphen.
    const QStringList parts = {
        QStringLiteral("updater"),
        fileNamePart(arguments.mainAppName),
        fileNamePart(arguments.mainAppVersion),
        fileNamePart(arguments.userName),
        fileNamePart(arguments.option),
        fileNamePart(arguments.platform),
        start.toString(QStringLiteral("yyyy.MM.dd-hh.mm.ss.zzz")),
    };
    return parts.join(QLatin1Char('_')) + QLatin1String(".log");
}

void RunEnvironment::installTranslator(const QString &lang)
{
    // Comes before the load, which may read a translation from the registered resources.
    registerTranslations();
    QCoreApplication *application = QCoreApplication::instance();
    // The application is the parent and deletes the translator with itself.
    auto *translator = new QTranslator(application);
    const QString path = Utils::translationPath(lang);
    // A translator that has loaded nothing finds no translations, so the source texts are shown.
    if (!path.isEmpty())
        translator->load(path);
    QCoreApplication::installTranslator(translator);
}

// Belongs after prepare(), which fills the platform and may set the language; an earlier call
// would log the values from before.
void RunEnvironment::logStartBlock(const ExtractArguments &arguments)
{
    const QString stars(76, QLatin1Char('*'));
    qDebug() << "VunUpdater Version: " << Utils::updaterVersion + QLatin1String("_w");
    qDebug().noquote() << stars;
    qDebug() << "userName: " << arguments.userName;
    qDebug() << "mainAppVersion: " << arguments.mainAppVersion;
    qDebug() << "platform:" << arguments.platform;
    qDebug() << "lang:" << arguments.lang;
    qDebug() << "installPath" << arguments.installPath;
    qDebug() << "mainAppName" << arguments.mainAppName;
    qDebug() << "updateJsonUrl" << arguments.updateJsonUrl;
    if (!arguments.autoLoginUrl.isEmpty())
        qDebug() << "autoLoginUrl" << arguments.autoLoginUrl;
    qDebug().noquote() << stars;
}
