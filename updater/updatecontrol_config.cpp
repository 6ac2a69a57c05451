// The description download and the choice of the package.

#include "containedpath.h"
#include "downloadcontrol.h"
#include "extractarguments.h"
#include "updateconfig.h"
#include "updatecontrol.h"
#include "utils.h"
#include "vunnetworkaccessmanager.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonValue>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <QtDebug>

namespace {

// A description is a few kilobytes; anything near this is no description.
const qint64 descriptionLimit = 4 * 1024 * 1024;

} // namespace

void UpdateControl::startDownloadConfig()
{
    // downloadFile() below waits in a nested event loop; a mainControl() call arriving meanwhile
    // finds this state and does nothing.
    state = UpdateState::DownloadingConfig;
    currentUrl = ExtractArguments::instance()->updateJsonUrl;
    emitStep(StepDownloadConfig, tr("Downloading update config"));
    if (!QUrl(currentUrl, QUrl::TolerantMode).isValid()) {
        endWithNotice(tr("The download url is invaild"), true);
        return;
    }
    const QString address = requestAddress(currentUrl);
    localPath = localFile(currentUrl);
    if (!downloadFile(address, localPath))
        return; // a notice has ended the run
    state = UpdateState::DownloadConfigSuccess;
    // A file that cannot be opened is not reported here: on a first pass configData is then empty,
    // parseInstaller() gives false and analyzeConfig() restarts the run.
    UpdateConfig::instance()->readFile(localPath);
    emit downloadSuccessSignal();
}

bool UpdateControl::downloadFile(QString url, QString path)
{
    if (redirectCount > Utils::redirectLimit) {
        endWithNotice(tr("The download url is constantly redirected"), true);
        return false;
    }

    Updater::VunNetworkAccessManager manager;
    QEventLoop loop;
    QNetworkRequest request(QUrl(url, QUrl::TolerantMode));
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setRawHeader("VUN-Cache-Control", "no-cache");
    // The manager owns the reply: both go when the call ends.
    QNetworkReply *reply = manager.get(request);
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);

    // A server that never answers would keep the run at its first step for ever, and one that
    // sends without end would fill the memory: the ranges' stall check and a size limit.
    QString failure;
    qint64 received = 0;
    qint64 lastReceived = 0;
    int stallCount = 0;
    QTimer stallTimer;
    stallTimer.setInterval(downloadControl->stallIntervalMs());
    stallTimer.setTimerType(Qt::PreciseTimer);
    connect(&stallTimer, &QTimer::timeout, &loop, [&]() {
        qDebug() << ">>>>config timeout check!" << lastReceived << received;
        if (received != lastReceived) {
            lastReceived = received;
            stallCount = 0;
            return;
        }
        if (stallCount++ >= 1) {
            failure = tr("The current network is unstable");
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::downloadProgress, &loop, [&](qint64 bytes, qint64 total) {
        received = bytes;
        if (failure.isEmpty() && (bytes > descriptionLimit || total > descriptionLimit)) {
            qDebug() << "update config too large" << bytes << total;
            failure = tr("The update config is too large");
            reply->abort();
        }
    });
    stallTimer.start();
    loop.exec();
    stallTimer.stop();
    if (!failure.isEmpty()) {
        endWithNotice(failure, true);
        return false;
    }

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (Utils::isRedirect(status)) {
        // A relative location is taken against the address that answered, as HTTP means it.
        const QString location = QString::fromUtf8(reply->rawHeader("Location"));
        const QString next = reply->url().resolved(QUrl(location, QUrl::TolerantMode)).toString();
        ++redirectCount;
        qDebug() << "###download sizes"
                 << "---times" << redirectCount << ">>>>>>>redirect url" << next;
        return downloadFile(next, path);
    }
    if (reply->error() != QNetworkReply::NoError) {
        endWithNotice(Utils::networkErrorText(reply->error(), reply->errorString()), true);
        return false;
    }

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        endWithNotice(tr("Write file error"), false);
        return false;
    }
    const QByteArray body = reply->readAll();
    const bool written = file.write(body) == body.size();
    file.close();
    if (!written) {
        // A description cut short would be read as damaged and start the run over for nothing.
        endWithNotice(tr("Write file error"), false);
        return false;
    }
    redirectCount = 0;
    return true;
}

// Chooses the package in a fixed order: the updater's own package for a listed version, an
// installer already in the work folder, the installer by download when no incremental packages are
// given for this version, a cached replace or partial packet, and last a download of one of these
// two. A cached file skips its download by setting the state that the download would have reached.
void UpdateControl::analyzeConfig()
{
    ExtractArguments *arguments = ExtractArguments::instance();
    UpdateConfig *config = UpdateConfig::instance();
    const bool installerParsed = config->parseInstaller(arguments->platform);
    const bool fixParsed = config->parseFixUpdatePacket(arguments->platform);
    const bool settingsParsed = config->parseSettings(arguments->platform);
    if (!installerParsed || !fixParsed || !settingsParsed) {
        restart();
        return;
    }

    // With the option -fix the run goes on to the client's packages although the installed version
    // is still listed.
    if (isFixUpdaterSelf() && arguments->option != QLatin1String("-fix")) {
        const QString cached = Utils::findFileByMd5(workDir, config->fixUpdatePacketMd5);
        if (cached.isEmpty()) {
            startDownloadFixUpdatePacket();
            return;
        }
        fixPacketPath = cached;
        state = UpdateState::DownloadFixUpdatePacketSuccess;
        emit downloadSuccessSignal();
        return;
    }

    // The MD5 covers the whole file, so an installer whose download broke off is not taken for a
    // finished one.
    const QString installer = Utils::findFileByMd5(workDir, config->installerMd5);
    if (!installer.isEmpty()) {
        installerPath = installer;
        state = UpdateState::DownloadInstallerSuccess;
        emit downloadSuccessSignal();
        return;
    }

    // The parse has to stand first: it sets hasPartialPacket and fills the MD5s and the patch map
    // used below.
    if (!config->parsePartialPacket(arguments->platform, arguments->mainAppVersion)
        || !config->hasPartialPacket) {
        startDownloadInstaller();
        return;
    }

    const QString replacePacket = Utils::findFileByMd5(workDir, config->replacePacketMd5);
    if (!replacePacket.isEmpty()) {
        replacePacketPath = replacePacket;
        state = UpdateState::DownloadReplacePacketSuccess;
        emit downloadSuccessSignal();
        return;
    }
    const QString partialPacket = Utils::findFileByMd5(workDir, config->partialPacketMd5);
    if (!partialPacket.isEmpty()) {
        partialPacketPath = partialPacket;
        state = UpdateState::DownloadPartialPacketSuccess;
        emit downloadSuccessSignal();
        return;
    }

    // The backup has no step code of its own, so its texts go out under the code of the partial
    // packet's download.
    emitStep(StepDownloadPartialPacket, tr("Backup local files"));
    if (!backupModifiedFiles()) {
        qDebug() << "Backup local files faild, but go on";
        emitStep(StepDownloadPartialPacket, tr("Backup local files faild"));
    }
    // A patch can only be applied to the exact file it was made from, so a single missing or
    // changed file leads to the replace packet instead.
    if (isOldFilesMatch())
        startDownloadParticalPacket();
    else
        startDownloadReplacePacket();
}

bool UpdateControl::isFixUpdaterSelf()
{
    const QString &version = ExtractArguments::instance()->mainAppVersion;
    for (const QJsonValue &used : qAsConst(UpdateConfig::instance()->fixUpdateUesedVersion)) {
        // Compared as whole texts: an entry 1.0 does not cover version 1.0.0.
        if (used.toString() == version)
            return true;
    }
    return false;
}

bool UpdateControl::isOldFilesMatch()
{
    bool match = true;
    const QMap<QString, PatchEntry> &patchMap = UpdateConfig::instance()->patchMap;
    for (auto it = patchMap.constBegin(); it != patchMap.constEnd(); ++it) {
        const QString &path = it.key();
        // A path that leaves the installation names no file the patch package could work on.
        if (!ContainedPath::staysInside(installPath, path)) {
            qDebug() << "patch entry outside the installation" << path;
            return false;
        }
        const QString installed = installPath + QLatin1Char('/') + path;
        if (!QFileInfo::exists(installed)) {
            qDebug() << QStringLiteral("Missing %1").arg(path);
            // The result is settled as false, but the loop goes on so that further missing files
            // are logged too.
            match = false;
            continue;
        }
        const QByteArray md5 = Utils::fileMd5(installed);
        // The new MD5 is accepted as well, since such a file already has the content the patch
        // would produce. With old sum A and new sum B, a file of sum A or B passes and one of sum
        // C ends the check.
        if (md5 == it.value().oldFileMd5 || md5 == it.value().newFileMd5)
            continue;
        qDebug() << QStringLiteral("%1  md5 is not match,old file md5 is %2,json md5  is %3")
                        .arg(path, QString::fromLatin1(md5),
                             QString::fromLatin1(it.value().oldFileMd5));
        return false;
    }
    return match;
}

bool UpdateControl::backupModifiedFiles()
{
    const QMap<QString, PatchEntry> &patchMap = UpdateConfig::instance()->patchMap;
    for (auto it = patchMap.constBegin(); it != patchMap.constEnd(); ++it) {
        const QString &path = it.key();
        if (!ContainedPath::staysInside(installPath, path)
            || !ContainedPath::staysInside(backupDir, path)) {
            qDebug() << "patch entry outside its folder" << path;
            return false;
        }
        const QString backup = backupDir + QLatin1Char('/') + path;
        const QString installed = installPath + QLatin1Char('/') + path;
        // The path may contain folders: for bin/a.dll the folder bin has to exist in the backup
        // before the copy.
        QDir().mkpath(QFileInfo(backup).path());
        // Spares the copy when the backup already holds the same content, for instance from an
        // earlier pass of a restarted run.
        if (Utils::fileMd5(backup) == Utils::fileMd5(installed))
            continue;
        // The first failed copy ends the backup and leaves the remaining files without one;
        // analyzeConfig() reports this and goes on.
        if (!Utils::copyFile(installed, backup))
            return false;
    }
    return true;
}
