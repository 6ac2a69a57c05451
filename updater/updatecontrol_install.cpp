// The analysis steps of the four packages and the install procedures they use.

#include "bsdiffcontrol.h"
#include "containedpath.h"
#include "extractarguments.h"
#include "platform.h"
#include "q7z.h"
#include "runlock.h"
#include "updateconfig.h"
#include "updatecontrol.h"
#include "utils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonValue>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtDebug>
#include <algorithm>

namespace {

const int installAttempts = 3;
const int startAttempts = 3;

const QString castReceiver = QStringLiteral("castreceiver");
const QString serviceBeacon = QStringLiteral("servicebeacon");
const QString updaterProgram = QStringLiteral("VunUpdater");

// A downloaded program carries no execute permission here; the package has passed its MD5
// check against the description before it is started.
void makeExecutable(const QString &path)
{
    QFile::setPermissions(path,
                          QFile::permissions(path) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}

// QSettings ignores slashes at either end and between the groups of a key; what is left of
// "/", "//" or " " names no value but the file's root.
bool isBlankSettingsKey(const QString &key)
{
    QString rest = key;
    rest.remove(QLatin1Char('/'));
    return rest.trimmed().isEmpty();
}

// A settings key as QSettings reads it: no slash at either end, none doubled.
QString normalizedKey(QString key)
{
    key.replace(QRegularExpression(QStringLiteral("/+")), QStringLiteral("/"));
    while (key.startsWith(QLatin1Char('/')))
        key.remove(0, 1);
    while (key.endsWith(QLatin1Char('/')))
        key.chop(1);
    return key;
}

// Whether the settings file `edited` holds what the edits make of `original`: every value
// that was neither deleted nor replaced as it was, every value added, nothing deleted left.
// QSettings can report a write that a full disk cut short as a success.
bool holdsTheEdits(const QString &original, const QString &edited, const QJsonArray &deletions,
                   const QMap<QString, QString> &additions)
{
    const QSettings before(original, QSettings::IniFormat);
    const QSettings after(edited, QSettings::IniFormat);
    if (before.status() != QSettings::NoError || after.status() != QSettings::NoError)
        return false;
    QStringList deleted;
    for (const QJsonValue &key : deletions) {
        if (key.isString() && !isBlankSettingsKey(key.toString()))
            deleted << normalizedKey(key.toString());
    }
    QMap<QString, QString> added;
    for (auto it = additions.constBegin(); it != additions.constEnd(); ++it) {
        if (!isBlankSettingsKey(it.key()))
            added.insert(normalizedKey(it.key()), it.value());
    }
    for (const QString &key : before.allKeys()) {
        if (added.contains(key))
            continue;
        const bool gone = std::any_of(deleted.cbegin(), deleted.cend(), [&key](const QString &d) {
            return key == d || key.startsWith(d + QLatin1Char('/'));
        });
        if (gone ? after.contains(key) : after.value(key) != before.value(key))
            return false;
    }
    for (auto it = added.constBegin(); it != added.constEnd(); ++it) {
        if (after.value(it.key()).toString() != it.value())
            return false;
    }
    return true;
}

QString languageWord(const QString &lang)
{
    if (lang == QLatin1String("zh"))
        return QStringLiteral("chinesesimp");
    if (lang == QLatin1String("zh-tw"))
        return QStringLiteral("chinesetrad");
    return QStringLiteral("english");
}

} // namespace

QString UpdateControl::unpackedFolder(const QString &packagePath) const
{
    // The package holds one top folder named as its file less the last four characters. The
    // name comes from the description: it must leave a sub-folder of the work folder, never
    // the work folder itself or the folder above it.
    const QString name = QFileInfo(packagePath).fileName();
    const QString folderName = name.left(name.size() - 4);
    if (name.size() <= 4 || folderName == QLatin1String(".") || folderName == QLatin1String("..")) {
        qDebug() << "package name gives no folder to unpack" << packagePath;
        return QString();
    }
    return QFileInfo(packagePath).path() + QLatin1Char('/') + folderName;
}

bool UpdateControl::unpack(const QString &packagePath, const QString &folder) const
{
    // The folder is copied over the installation whole: what an earlier run left in it (a
    // killed extraction, the package of an older description under the same name, files it
    // patched) must not be installed with this package.
    Utils::removeFolder(folder);
    if (QFileInfo::exists(folder)) {
        qDebug() << "unpacked folder of an earlier run cannot be removed" << folder;
        return false;
    }
    if (!Q7z::uncompress(packagePath, workDir)) {
        Utils::removeFolder(folder); // a partial extraction only takes space
        return false;
    }
    // A package whose top folder has another name unpacks without error but leaves nothing
    // where the install looks: installing "nothing" would pass for a finished update.
    if (!QFileInfo(folder).isDir()
        || QDir(folder)
               .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)
               .isEmpty()) {
        qDebug() << "unpacked folder missing or empty" << folder;
        return false;
    }
    // The unpacked tree is copied over the installation: a link in it that leads out of it
    // would lead out of the installation there.
    if (!ContainedPath::linksStayInside(folder)) {
        qDebug() << "package holds a link that leaves its folder" << packagePath;
        return false;
    }
    return true;
}

void UpdateControl::analyzeFixUpdatePacket()
{
    const QString folder = unpackedFolder(fixPacketPath);
    if (folder.isEmpty()
        || Utils::fileMd5(fixPacketPath) != UpdateConfig::instance()->fixUpdatePacketMd5) {
        emitStep(StepAnalyzeFixUpdatePacket, tr("The downloaded new updater is damaged"));
        restart();
        return;
    }
    emitStep(StepUncompressFixUpdatePacket, tr("Uncompressing new updater package"));
    if (!unpack(fixPacketPath, folder)) {
        emitStep(StepFixUpdatePacketError,
                 tr("The downloaded new updater package uncompress error"));
        restart();
        return;
    }
    emitStep(StepFixUpdatePacketUncompressed, tr("Uncompress new updater package success"));

    ExtractArguments *arguments = ExtractArguments::instance();
    const QString program = folder + QLatin1Char('/') + Platform::exeName(updaterProgram);
    makeExecutable(program);
    // The new updater makes its own run over this installation and work folder: it must find
    // them free.
    RunLock::release();
    for (int attempt = 0; attempt < startAttempts; ++attempt) {
        // From here on this run never takes the self-update road again, also after restarts.
        arguments->option = QStringLiteral("-fix");
        const QStringList programArguments { arguments->toJson() };
        qDebug() << program << programArguments;
        if (QProcess::startDetached(program, programArguments)) {
            qDebug() << "start fixupdater success";
            programsStopped = false; // the new updater's run ends with the client
            emit updateExitSignal();
            return;
        }
    }
    // No new updater took the run over: this one goes on, but only with the locks held again.
    // A run that took the installation in the meantime (of this user or another) has it now.
    if (!RunLock::acquire(installPath, workDir)) {
        qDebug() << "another update run holds the installation or the work folder, this one ends";
        emit updateExitSignal();
        return;
    }
    emitStep(StepFixUpdatePacketError, tr("Call new updater error"));
    startDownloadInstaller();
}

void UpdateControl::analyzeParticalPacket()
{
    UpdateConfig *config = UpdateConfig::instance();
    const QString folder = unpackedFolder(partialPacketPath);
    if (folder.isEmpty() || Utils::fileMd5(partialPacketPath) != config->partialPacketMd5) {
        qDebug() << "The downloaded incremental patch package is damaged" << partialPacketPath;
        emitStep(StepAnalyzePartialPacket,
                 tr("The downloaded incremental patch package is damaged"));
        restart();
        return;
    }
    emitStep(StepUncompressPartialPacket, tr("Uncompressing incremental patch package"));
    if (!unpack(partialPacketPath, folder)) {
        qDebug() << "The downloaded incremental patch package uncompress error";
        emitStep(StepPartialPacketUncompressError,
                 tr("The downloaded incremental patch package uncompress error"));
        restart();
        return;
    }
    emitStep(StepPartialPacketUncompressed, tr("Uncompress incremental patch package success"));
    emitStep(StepGeneratePatch, tr("Generating patch"));
    if (!BsdiffControl::patchFiles(installPath, folder, folder, config->patchMap)) {
        qDebug() << "patch error";
        startDownloadReplacePacket();
        return;
    }
    if (!installLoop(folder, StepInstallPartialFiles, tr("Installing incremental patch files"))) {
        qDebug() << "Install incremental patch files error";
        emitStep(StepInstallPartialFilesError, tr("Install incremental patch files error"));
        installFailed();
        return;
    }
    finishInstall(tr("Install incremental patch files success"));
}

void UpdateControl::analyzeReplacePacket()
{
    const QString folder = unpackedFolder(replacePacketPath);
    if (folder.isEmpty()
        || Utils::fileMd5(replacePacketPath) != UpdateConfig::instance()->replacePacketMd5) {
        qDebug() << "The downloaded incremental package is damaged" << replacePacketPath;
        emitStep(StepAnalyzeReplacePacket, tr("The downloaded incremental package is damaged"));
        restart();
        return;
    }
    emitStep(StepUncompressReplacePacket, tr("Uncompressing incremental package"));
    if (!unpack(replacePacketPath, folder)) {
        qDebug() << "The downloaded incremental package uncompress error";
        emitStep(StepReplacePacketUncompressError,
                 tr("The downloaded incremental package uncompress error"));
        restart();
        return;
    }
    emitStep(StepReplacePacketUncompressed, tr("Uncompress incremental package success"));
    if (!installLoop(folder, StepInstallReplaceFiles, tr("Installing incremental files"))) {
        qDebug() << "Install incremental files error";
        emitStep(StepInstallReplaceFilesError, tr("Install incremental files error"));
        installFailed();
        return;
    }
    finishInstall(tr("Install incremental files success"));
}

bool UpdateControl::installLoop(const QString &dir, int code, const QString &text)
{
    for (int attempt = 0; attempt < installAttempts; ++attempt) {
        emitStep(code, text);
        killWillBeUpdatedProcess();
        if (installFiles(dir))
            return true;
        qDebug() << "install attempt failed" << attempt + 1;
        // Another attempt would find the disk as full as this one did.
        if (installFailure == FolderInstall::Failure::DiskFull)
            break;
    }
    return false;
}

bool UpdateControl::installFiles(QString dir)
{
    Utils::removeLeftoverFiles(dir);
    // Either every file is in place or the installation is put back as it was. The client
    // program comes last, after the deletions and the settings edits: a kill before its
    // rename leaves the old client, which offers the update again; after it nothing is left
    // to do.
    const QString client = installPath + QLatin1Char('/')
        + Platform::exeName(ExtractArguments::instance()->mainAppName);
    FolderInstall install(dir, installPath);
    installedFolder = dir;
    settingsEdited = false;
    install.setLast(client, [this]() { return deleteNoNeedFils() && modifySettings(); });
    runningInstall = &install;
    const bool installed = install.run();
    runningInstall = nullptr;
    if (!installed) {
        installFailure = install.failure();
        installFailurePath = install.failure() == FolderInstall::Failure::LastStepFailed
            ? settingsPath()
            : install.failedPath();
        notRestored += install.notRestored();
        if (settingsEdited && !saveSettings(settingsBefore)) {
            qDebug() << "settings cannot be put back:" << settingsPath();
            // Kept nowhere but in this run: the notice names the file as one not put back.
            notRestored.append({ settingsPath(), QString() });
        }
        settingsEdited = false;
        return false;
    }
    install.commit();
    installFailure = FolderInstall::Failure::None;
    notRestored.clear();
    return true;
}

QString UpdateControl::installFailureText() const
{
    QString text;
    const QString path = QDir::toNativeSeparators(installFailurePath);
    switch (installFailure) {
    case FolderInstall::Failure::None:
        return QString();
    case FolderInstall::Failure::DiskFull:
        text = tr("There is not enough free space on the disk of %1 to install the update.")
                   .arg(path);
        break;
    case FolderInstall::Failure::FileInUse:
        text = tr("The update could not replace %1: the file is in use or cannot be written.")
                   .arg(path);
        break;
    case FolderInstall::Failure::PackageDamaged:
        text = tr("The update package is damaged: %1 cannot be read.").arg(path);
        break;
    case FolderInstall::Failure::LastStepFailed:
        text = tr("The client's settings %1 could not be saved.").arg(path);
        break;
    }
    // Saying that the installed version was kept is only true when every file went back.
    if (notRestored.isEmpty()) {
        text += QLatin1Char(' ') + tr("The installed version was kept.");
        return text;
    }
    text += QLatin1Char(' ')
        + tr("The installed version was put back, except for the files named below.");
    // A file that could not be put back keeps the update's version; its own is not lost.
    for (const auto &kept : notRestored) {
        text += QLatin1Char('\n');
        if (kept.second.isEmpty())
            text += tr("%1 could not be put back: it holds the update's edits.")
                        .arg(QDir::toNativeSeparators(kept.first));
        else
            text += tr("%1 could not be put back: its installed version is kept as %2.")
                        .arg(QDir::toNativeSeparators(kept.first),
                             QDir::toNativeSeparators(kept.second));
    }
    return text;
}

void UpdateControl::installFailed()
{
    qDebug() << "install given up:" << installFailureText();
    // The installer would write the same files to the same full disk.
    if (installFailure == FolderInstall::Failure::DiskFull) {
        endWithNotice(installFailureText(), true);
        return;
    }
    startDownloadInstaller();
}

QString UpdateControl::noticeText(const QString &text) const
{
    // A notice after a failed install also says why the installed version was kept.
    const QString cause = installFailureText();
    if (cause.isEmpty())
        return text;
    return text.isEmpty() ? cause : cause + QLatin1Char('\n') + text;
}

void UpdateControl::endWithNotice(const QString &text, bool showText)
{
    // The install loop stopped the client; when the run ends without an update (given up and
    // put back, or no installer to fall back on) nothing else would start it again.
    if (programsStopped) {
        qDebug() << "run ends without an update, the client starts again";
        callQuorvelRun();
    }
    emit updateErrorNoticeSignal(text, showText);
}

void UpdateControl::finishInstall(const QString &successText)
{
    // The deletions and the settings edits were made by the install, before the client.
    Utils::removeLeftoverFiles(installPath);
    emitStep(StepInstallSuccess, successText);
    callQuorvelRun();
    Utils::removeFolder(workDir);
    emit updateExitSignal();
}

void UpdateControl::killWillBeUpdatedProcess()
{
    programsStopped = true;
    Utils::killProcesses(
        { ExtractArguments::instance()->mainAppName, castReceiver, serviceBeacon });
}

bool UpdateControl::deleteNoNeedFils()
{
    const QString client
        = QDir::cleanPath(installPath + QLatin1Char('/')
                          + Platform::exeName(ExtractArguments::instance()->mainAppName));
    for (const QJsonValue &entry : qAsConst(UpdateConfig::instance()->deleteFiles)) {
        const QString path = entry.toString();
        if (!ContainedPath::mayRemove(installPath, path)) {
            qDebug() << "deletion outside the installation refused" << path;
            continue;
        }
        // A deletion runs after the install: one that named a file this update has just put in
        // place would leave the update incomplete, and one that named the client program would
        // leave nothing to start.
        const QString target = QDir::cleanPath(installPath + QLatin1Char('/') + path);
        const QFileInfo delivered(QDir::cleanPath(installedFolder + QLatin1Char('/') + path));
        if (!installedFolder.isEmpty() && (delivered.exists() || delivered.isSymLink())) {
            qDebug() << "deletion of a file the update installed skipped" << path;
            continue;
        }
        if (target == client) {
            qDebug() << "deletion of the client program skipped" << path;
            continue;
        }
        // Kept aside by the install, so that an install given up after it puts the file back;
        // a file that cannot be moved stays, as a deletion that fails did.
        if (runningInstall)
            runningInstall->remove(target);
        else
            QFile::remove(target);
    }
    return true;
}

QString UpdateControl::settingsPath() const
{
    return ExtractArguments::instance()->dataDir + QLatin1String("/settings.ini");
}

bool UpdateControl::saveSettings(const QByteArray &content) const
{
    // Unbuffered: a buffered write that fails only when the file is closed is not seen by
    // the commit, which would then put a file cut short in place of the settings.
    QSaveFile file(settingsPath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)
        || Utils::writeFileData(file, content.constData(), content.size()) != content.size()) {
        qDebug() << "settings write failed:" << settingsPath() << file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        qDebug() << "settings write failed:" << settingsPath() << file.errorString();
        return false;
    }
    return true;
}

bool UpdateControl::modifySettings()
{
    const QString path = settingsPath();
    if (!QFileInfo::exists(path))
        return true;
    QFile current(path);
    if (!current.open(QIODevice::ReadOnly)) {
        qDebug() << "settings cannot be read:" << path << current.errorString();
        return false;
    }
    const QByteArray before = current.readAll();
    current.close();

    // The edits are made on a copy: QSettings neither reports every failed write nor keeps
    // from writing again when it is released, and an edit that did not reach the file must
    // fail the install instead of passing for done.
    QTemporaryDir scratch(workDir + QLatin1String("/settings-XXXXXX"));
    const QString copy = scratch.filePath(QStringLiteral("settings.ini"));
    QFile edited(copy);
    if (!scratch.isValid() || !edited.open(QIODevice::WriteOnly)
        || edited.write(before) != before.size() || !edited.flush()) {
        qDebug() << "settings cannot be edited:" << copy;
        return false;
    }
    edited.close();
    UpdateConfig *config = UpdateConfig::instance();
    {
        QSettings settings(copy, QSettings::IniFormat);
        for (const QJsonValue &key : qAsConst(config->settingsDelete)) {
            // A key that is empty once QSettings has dropped its slashes ("/", "//", " ")
            // would remove every value of the file: the user's whole configuration would go.
            if (!key.isString() || isBlankSettingsKey(key.toString())) {
                qDebug() << "settings deletion skipped:" << key;
                continue;
            }
            settings.remove(key.toString());
        }
        for (auto it = config->settingsAdd.constBegin(); it != config->settingsAdd.constEnd();
             ++it) {
            if (isBlankSettingsKey(it.key())) {
                qDebug() << "settings addition skipped:" << it.key();
                continue;
            }
            settings.setValue(it.key(), it.value());
        }
        settings.sync();
        if (settings.status() != QSettings::NoError) {
            qDebug() << "settings cannot be edited:" << copy;
            return false;
        }
    }
    if (!holdsTheEdits(path, copy, config->settingsDelete, config->settingsAdd)
        || !edited.open(QIODevice::ReadOnly)) {
        qDebug() << "settings cannot be edited:" << copy;
        return false;
    }
    const QByteArray after = edited.readAll();
    if (after == before)
        return true;
    if (!saveSettings(after))
        return false;
    settingsBefore = before;
    settingsEdited = true;
    return true;
}

bool UpdateControl::callQuorvelRun()
{
    ExtractArguments *arguments = ExtractArguments::instance();
    const QString program
        = installPath + QLatin1Char('/') + Platform::exeName(arguments->mainAppName);
    QStringList programArguments;
    if (!arguments->autoLoginUrl.isEmpty())
        programArguments << arguments->autoLoginUrl;
    bool started = false;
    for (int attempt = 0; attempt < startAttempts && !started; ++attempt) {
        qDebug() << program << programArguments;
        started = QProcess::startDetached(program, programArguments);
    }
    programsStopped = false;
    if (!started)
        return false;

    const QString receiver = installPath + QLatin1Char('/') + Platform::exeName(castReceiver);
    const QString beacon = installPath + QLatin1Char('/') + Platform::exeName(serviceBeacon);
    qDebug() << receiver << QFileInfo::exists(receiver);
    qDebug() << beacon << QFileInfo::exists(beacon);
    const bool receiverStarted = QProcess::startDetached(receiver, { QStringLiteral("-i") });
    qDebug() << "start castreceiver " << receiverStarted;
    return true;
}

bool UpdateControl::callInstallerRun()
{
    ExtractArguments *arguments = ExtractArguments::instance();
    const QString folder = installPath + QLatin1String("/installer");
    QDir().mkpath(folder);
    const QString copy = folder + QLatin1Char('/') + QFileInfo(installerPath).fileName();
    const QString program = Utils::copyFile(installerPath, copy) ? copy : installerPath;
    makeExecutable(program);
    const QStringList programArguments {
        QStringLiteral("/SILENT"),
        QStringLiteral("/DIR=%1").arg(installPath),
        QStringLiteral("/LANG=%1").arg(languageWord(arguments->lang)),
    };
    qDebug() << program << programArguments;
    return QProcess::startDetached(program, programArguments);
}

void UpdateControl::analyzeInstaller()
{
    if (Utils::fileMd5(installerPath) != UpdateConfig::instance()->installerMd5) {
        qDebug() << " The downloaded installer is damaged";
        emitStep(StepAnalyzeInstaller, tr("The downloaded installer is damaged"));
        restart();
        return;
    }
    if (callInstallerRun()) {
        programsStopped = false; // the installer starts the client when it is done
        emit updateExitSignal();
        return;
    }
    qDebug() << "call installer error";
    Utils::uploadLog(ExtractArguments::instance()->logFilePath);
    endWithNotice(noticeText(QString()), !noticeText(QString()).isEmpty());
}
