#include "updatecontrol.h"

#include "downloadcontrol.h"
#include "extractarguments.h"
#include "updateconfig.h"
#include "utils.h"

#include <QFileInfo>
#include <QUrl>
#include <QtDebug>

namespace {

// Compared with <= before the count goes up: counts 0 to 5 each allow a restart, so a run restarts
// at most six times and the seventh call gives up.
const int restartLimit = 5;

} // namespace

// The paths are read from ExtractArguments here, so that object has to be filled before this one
// is made. backupDir is built from the member workDir, which must stay declared before it, since
// members are initialised in the order of their declaration.
UpdateControl::UpdateControl(QObject *parent)
    : QObject(parent)
    , installPath(ExtractArguments::instance()->installPath)
    , workDir(ExtractArguments::instance()->workDir)
    , backupDir(QStringLiteral("%1/backup").arg(workDir))
{
    init();
}

UpdateControl::~UpdateControl()
{
    // Every other end of a run starts the client itself; a run given up by the user while it
    // fetched the installer after a failed install would leave the user without one.
    if (programsStopped) {
        qDebug() << "run ends without an update, the client starts again";
        callQuorvelRun();
    }
}

void UpdateControl::init()
{
    // Being a child, it follows this object through moveToThread(); without the parent it would
    // stay behind in the thread that made it.
    downloadControl = new DownloadControl(this);
    connect(downloadControl, &DownloadControl::downloadFinishSignal, this,
            &UpdateControl::downloadFinish);
    connect(downloadControl, &DownloadControl::downloadProcessChangeSignal, this,
            &UpdateControl::downloadProcessChangeSignal);
    connect(downloadControl, &DownloadControl::getDownloadFileSizeErrorSignal, this,
            &UpdateControl::getDownloadFileSizeErrorSlot);
    connect(downloadControl, &DownloadControl::downloadErrorSignal, this,
            &UpdateControl::downloadError);
    // Queued even within one thread: each step returns to the event loop before the next one
    // starts, so the nested loops of downloads and uploads never pile up.
    connect(this, &UpdateControl::downloadSuccessSignal, this, &UpdateControl::mainControl,
            Qt::QueuedConnection);
}

void UpdateControl::setStallInterval(int ms)
{
    downloadControl->setStallInterval(ms);
}

void UpdateControl::start()
{
    // Set before the signal, because mainControl() reads it. The queued connection only posts the
    // call to the thread this object lives in, so no step runs in the caller's thread.
    state = UpdateState::NotStart;
    emit downloadSuccessSignal();
}

void UpdateControl::emitStep(int code, const QString &text)
{
    emit updateStateChangeSignal(code, text);
}

void UpdateControl::mainControl()
{
    // A step has to change the state before it signals again, or the same step would run a second
    // time.
    switch (state) {
    case UpdateState::NotStart:
        qDebug() << ">>>>"
                 << "NotStart";
        startDownloadConfig();
        break;
    case UpdateState::DownloadConfigSuccess:
        qDebug() << ">>>>"
                 << "DownloadConfigSuccess";
        emitStep(StepAnalyzeConfig, tr("Analyzing update config"));
        analyzeConfig();
        break;
    case UpdateState::DownloadFixUpdatePacketSuccess:
        qDebug() << ">>>>"
                 << "DownloadFixUpdatePacketSuccess";
        emitStep(StepAnalyzeFixUpdatePacket, tr("Analyzing new updater"));
        analyzeFixUpdatePacket();
        break;
    case UpdateState::DownloadPartialPacketSuccess:
        qDebug() << ">>>>"
                 << "DownloadPartialPacketSuccess";
        emitStep(StepAnalyzePartialPacket, tr("Analyzing incremental patch package"));
        analyzeParticalPacket();
        break;
    case UpdateState::DownloadReplacePacketSuccess:
        qDebug() << ">>>>"
                 << "DownloadReplacePacketSuccess";
        emitStep(StepAnalyzeReplacePacket, tr("Analyzing incremental package"));
        analyzeReplacePacket();
        break;
    case UpdateState::DownloadInstallerSuccess:
        qDebug() << ">>>>"
                 << "DownloadInstallerSuccess";
        emitStep(StepAnalyzeInstaller, tr("Analyzing installer"));
        analyzeInstaller();
        break;
    default:
        break; // a download is running; its end moves the state on
    }
}

void UpdateControl::restart()
{
    qDebug() << "=============================all restart" << restartCount;
    if (restartCount <= restartLimit) {
        ++restartCount;
        state = UpdateState::NotStart;
        emit downloadSuccessSignal();
        return;
    }
    // The upload comes first because the notice ends the run. With no cause of a failed install to
    // tell, the notice text is empty and the flag makes the window show its generic sentence.
    Utils::uploadLog(ExtractArguments::instance()->logFilePath);
    endWithNotice(noticeText(QString()), !noticeText(QString()).isEmpty());
}

QString UpdateControl::requestAddress(const QString &url) const
{
    // Every file comes from the description's own server: a URL of the description adds only
    // its path. The description's address keeps its scheme and authority; a query or a
    // fragment on it would stand in front of the appended path, so they are left out.
    const QUrl base = QUrl(ExtractArguments::instance()->updateJsonUrl, QUrl::TolerantMode)
                          .adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
    // Both places are filled by one arg() call, so a %1 or %2 inside the decoded path is not
    // replaced in turn. A description URL with the path /p/a.zip gives the server's scheme and
    // authority followed by /p/a.zip, whatever host that URL names.
    return QStringLiteral("%1%2").arg(base.toString(),
                                      QUrl(url, QUrl::TolerantMode).path(QUrl::FullyDecoded));
}

QString UpdateControl::localFile(const QString &url) const
{
    // Just the last part of the path counts: /p/a.zip and /q/a.zip would both be stored as a.zip
    // in the work folder.
    return workDir + QLatin1Char('/') + QUrl(url, QUrl::TolerantMode).fileName(QUrl::FullyDecoded);
}

void UpdateControl::startDownloadFixUpdatePacket()
{
    startPackageDownload(UpdateState::DownloadingFixUpdatePacket,
                         UpdateConfig::instance()->fixUpdatePacketUrl, StepDownloadFixUpdatePacket,
                         tr("Downloading new updater"));
}

void UpdateControl::startDownloadParticalPacket()
{
    startPackageDownload(UpdateState::DownloadingPartialPacket,
                         UpdateConfig::instance()->partialPacketUrl, StepDownloadPartialPacket,
                         tr("Downloading incremental patch package"));
}

void UpdateControl::startDownloadReplacePacket()
{
    startPackageDownload(UpdateState::DownloadingReplacePacket,
                         UpdateConfig::instance()->replacePacketUrl, StepDownloadReplacePacket,
                         tr("Downloading incremental package"));
}

void UpdateControl::startDownloadInstaller()
{
    startPackageDownload(UpdateState::DownloadingInstaller, UpdateConfig::instance()->installerUrl,
                         StepDownloadInstaller, tr("Downloading installer"));
}

void UpdateControl::startPackageDownload(UpdateState nextState, const QString &url, int code,
                                         const QString &text)
{
    // Has to be set before the download starts: downloadFinish() tells by it which package has
    // arrived.
    state = nextState;
    currentUrl = url;
    emitStep(code, text);
    downloadStart();
}

void UpdateControl::downloadStart()
{
    // An empty URL counts as invalid too.
    if (!QUrl(currentUrl, QUrl::TolerantMode).isValid()) {
        endWithNotice(tr("The download url is invaild"), true);
        return;
    }
    const QString address = requestAddress(currentUrl);
    localPath = localFile(currentUrl);
    qDebug() << "---downloading ---" << localPath << address;
    // Every failure comes back through the downloader's signals.
    downloadControl->startDownload(address, localPath, 2);
}

void UpdateControl::downloadFinish()
{
    // A finish reported together with an error must not move the state on, or the analysis would
    // start on a failed download.
    if (downloadControl->hasError)
        return;
    switch (state) {
    case UpdateState::DownloadingFixUpdatePacket:
        // Copied because localPath is overwritten by the next download of the run.
        fixPacketPath = localPath;
        state = UpdateState::DownloadFixUpdatePacketSuccess;
        break;
    case UpdateState::DownloadingPartialPacket:
        partialPacketPath = localPath;
        state = UpdateState::DownloadPartialPacketSuccess;
        break;
    case UpdateState::DownloadingReplacePacket:
        replacePacketPath = localPath;
        state = UpdateState::DownloadReplacePacketSuccess;
        break;
    case UpdateState::DownloadingInstaller:
        installerPath = localPath;
        state = UpdateState::DownloadInstallerSuccess;
        break;
    default:
        return; // no package download runs: nothing to move on
    }
    emit downloadSuccessSignal();
}

void UpdateControl::downloadError(QString text, bool uploadLog)
{
    // Done before the notice, which ends the run.
    if (uploadLog)
        Utils::uploadLog(ExtractArguments::instance()->logFilePath);
    endWithNotice(noticeText(text), true);
}

void UpdateControl::getDownloadFileSizeErrorSlot(QString text)
{
    endWithNotice(noticeText(text), true);
}
