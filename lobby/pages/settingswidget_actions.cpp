// The actions behind the settings window's buttons: hand-up sounds, the network cache, the
// default save folder, the log report, the repairs, the restart prompt and auto start.
#include "corekit/vunnetworkaccessmanager.h"
#include "corekit/vunsettings.h"
#include "corekit/vunutils.h"
#include "enginecore/coreengine.h"
#include "folderchooser.h"
#include "handlesignals.h"
#include "logonkit.h"
#include "mediadevices.h"
#include "platform.h"
#include "processstarter.h"
#include "settingswidget.h"
#include "thememessagebox.h"
#include "urlopener.h"
#include "widgetkit/simplemessagepopup.h"
#include "widgetkit/waitingspinnerwidget.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLockFile>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QtConcurrent>

using VunEngine::CoreEngine;

namespace {

const QString kRunKey
    = QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");

bool takeLock(QLockFile &lock, const char *complete, const char *timeout)
{
    const bool taken = lock.tryLock(10000);
    qInfo() << (taken ? complete : timeout);
    return taken;
}

} // namespace

QWidget *SettingsWidget::createHandupSoundRow(int id, const QString &text)
{
    auto *rowWidget = new QWidget(this);
    auto *row = new QHBoxLayout(rowWidget);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QRadioButton *choice = createRadioButton(text);
    m_handupSoundGroup->addButton(choice, id);
    row->addWidget(choice);
    row->addSpacing(12);
    auto *play = new QPushButton(rowWidget);
    play->setObjectName(QStringLiteral("soundPlay"));
    play->setFixedSize(14, 14);
    play->setVisible(id != 0);
    connect(play, &QPushButton::clicked, this, [this, id] { emit playHandupSoundSignal(id); });
    row->addWidget(play);
    return rowWidget;
}

void SettingsWidget::handupSoundChange(int id)
{
    VunSettings::instance()->setHandupSoundValue(id);
    playHandupSound(id);
}

void SettingsWidget::playHandupSound(int id)
{
    if (id == 0)
        return;
    const QString path = VunSettings::instance()->getHandupSoundFilePath(id);
    if (path.isEmpty())
        return;
    releaseHandupPlayer();
    m_handupPlayer = CreateAudioPlayer(3, path, 1.0f, nullptr, 0);
    if (!m_handupPlayer)
        return;
    // The finish comes queued from the player's audio thread: a replaced player's late
    // finish must not end the sound that replaced it. The guard, not the address, tells
    // the players apart: the new player may well take the freed one's memory.
    QPointer<AudioPlayer> player(m_handupPlayer);
    connect(m_handupPlayer, &AudioPlayer::playFileFinished, this,
            [this, player] { onHandupPlayerFinished(player); });
}

void SettingsWidget::onHandupPlayerFinished(AudioPlayer *player)
{
    if (player && player == m_handupPlayer)
        releaseHandupPlayer();
}

void SettingsWidget::releaseHandupPlayer()
{
    if (!m_handupPlayer)
        return;
    AudioPlayer *player = m_handupPlayer;
    m_handupPlayer = nullptr;
    DeleleAudioPlayer(player);
}

QString SettingsWidget::formatCacheSize(qint64 size)
{
    if (size >= 0 && size < 1024)
        return QStringLiteral("%1B").arg(size);
    if (size >= 0 && size < 0x100000)
        return QStringLiteral("%1KB").arg(size / 1024);
    if (size >= 0 && size < 0x40000000)
        return QStringLiteral("%1MB").arg(size / 1024 / 1024);
    return QStringLiteral("%1GB").arg(size / 1024 / 1024 / 1024);
}

void SettingsWidget::startCacheSizeJob()
{
    QtConcurrent::run(&SettingsWidget::calculateCacheSize);
}

void SettingsWidget::calculateCacheSize()
{
    emit HandleSignals::instance()->calculateCacheSizeFinish(
        VunUtils::dirFileSize(VunNetworkAccessManager::getCacheDirectory()));
}

void SettingsWidget::showCacheSizeLabel(qulonglong size)
{
    m_cacheLabel->setText(tr("Cache %1").arg(formatCacheSize(qint64(size))));
}

void SettingsWidget::clearCache()
{
    // The folder whose size is shown is the one emptied; nothing beside it is touched.
    QtConcurrent::run(&SettingsWidget::clearCacheThread,
                      VunNetworkAccessManager::getCacheDirectory());
    showLoading(tr("Cleaning"));
}

void SettingsWidget::clearCacheThread(const QString &folder)
{
    removeCacheContents(folder);
    emit HandleSignals::instance()->clearCacheFinish();
}

bool SettingsWidget::removeCacheContents(const QString &folder)
{
    // A path gone wrong (empty, relative, or leading out of the user's cache) would remove
    // another place's files: such a path removes nothing.
    if (folder.isEmpty() || QDir::isRelativePath(folder)) {
        qWarning().noquote() << "cache not cleared, unusable folder:" << folder;
        return false;
    }
    const QFileInfo target(folder);
    if (!target.exists())
        return true;
    const QString root = QFileInfo(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))
                             .canonicalFilePath();
    const QString canonical = target.canonicalFilePath();
    if (root.isEmpty() || !target.isDir() || !canonical.startsWith(root + QLatin1Char('/'))) {
        qWarning().noquote() << "cache not cleared, folder outside the cache:" << folder;
        return false;
    }
    bool removed = true;
    const QFileInfoList entries = QDir(canonical).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        // A link is removed itself; what it points at is never followed.
        if (entry.isDir() && !entry.isSymLink())
            removed = QDir(entry.absoluteFilePath()).removeRecursively() && removed;
        else
            removed = QFile::remove(entry.absoluteFilePath()) && removed;
    }
    return removed;
}

void SettingsWidget::clearCacheFinish()
{
    stopLoading();
    startCacheSizeJob();
}

void SettingsWidget::initWaitingSpinnerWidget()
{
    m_spinner = new WaitingSpinnerWidget(this, true, true);
    m_loadingTimer = new QTimer(this);
    m_loadingTimer->setInterval(20000);
    connect(m_loadingTimer, &QTimer::timeout, this, &SettingsWidget::stopLoading);
}

void SettingsWidget::showLoading(const QString &text)
{
    m_spinner->setText(text);
    m_spinner->start();
    if (!m_loadingTimer->isActive())
        m_loadingTimer->start();
}

void SettingsWidget::stopLoading()
{
    m_spinner->stop();
    if (m_loadingTimer->isActive())
        m_loadingTimer->stop();
}

void SettingsWidget::modifySaveFilesPath()
{
    // The window may be deleted while the dialog runs (the main window going with its
    // windows): nothing of it is touched then.
    QPointer<SettingsWidget> self(this);
    const QString folder
        = FolderChooser::getExistingDirectory(this, tr("Modify Path"), m_saveFilesPathEdit->text());
    if (!self || folder.isEmpty())
        return;
    QString error;
    if (VunUtils::folderIsWriteable(folder, error)) {
        const QString native = QDir::toNativeSeparators(folder);
        VunSettings::instance()->setDefaultSaveFilesPath(native);
        m_saveFilesPathEdit->setText(native);
        return;
    }
    ThemeMessageBox<1>::information(this, VunUtils::getMessageBoxTitle(QMessageBox::Information),
                                    error, VunMessageBox::Ok, VunMessageBox::NoButton);
}

void SettingsWidget::openSaveFilesPath()
{
    const QString path = m_saveFilesPathEdit->text();
    if (!path.isEmpty() && QDir(path).exists()) {
        // A local path as a URL: "#", "?" and "%" in a name stay part of the path.
        UrlOpener::open(QUrl::fromLocalFile(QDir::fromNativeSeparators(path)));
        return;
    }
    ThemeMessageBox<1>::warning(this, VunUtils::getMessageBoxTitle(QMessageBox::Warning),
                                tr("The files path is not exist"), VunMessageBox::Ok,
                                VunMessageBox::NoButton);
}

void SettingsWidget::uploadLogBtnSlot()
{
    m_uploadLogButton->setEnabled(false);
    CoreEngine *core = CoreEngine::instance();
    if (!VunUtils::uploadDebugFiles(core->getUid(), core->getAccount(), core->getUploadExtra(),
                                    0)) {
        // Nothing was sent (nothing to send, or a report already running): no wait.
        SimpleMessagePopup::popupSimpleMessage(tr("Report failed"), this);
        m_uploadLogButton->setEnabled(true);
        return;
    }
    auto *watcher = new QFutureWatcher<bool>(this);
    connect(watcher, &QFutureWatcher<bool>::finished, this, [this, watcher] {
        SimpleMessagePopup::popupSimpleMessage(
            watcher->result() ? tr("Report finished") : tr("Report still running"), this);
        m_uploadLogButton->setEnabled(true);
        watcher->deleteLater();
    });
    watcher->setFuture(QtConcurrent::run(&SettingsWidget::checkUploadLog));
}

bool SettingsWidget::checkUploadLog()
{
    QThread::sleep(1);
    // Each upload holds its lock while it runs: taking both means both have ended.
    QLockFile dumpLock(VunUtils::dumpLockPath());
    const bool dumps = takeLock(dumpLock, "upload dump file complete", "upload dump file timeout");
    QLockFile logLock(VunUtils::logLockPath());
    const bool logs = takeLock(logLock, "upload log file complete", "upload log file timeout");
    return dumps && logs;
}

void SettingsWidget::fixWebEvokeBtnSlot()
{
    const QString program
        = QDir(QCoreApplication::applicationDirPath()).filePath(Platform::exeName("mender"));
    // A shell result above 32 is what the platform layer reports as true.
    if (Platform::shellExecute(QStringLiteral("runas"), program, {}, true)) {
        SimpleMessagePopup::popupSimpleMessage(tr("Set finished"), this);
        return;
    }
    qInfo().noquote() << "registration fix failed to start" << QDir::toNativeSeparators(program);
    SimpleMessagePopup::popupSimpleMessage(tr("Set failed"), this);
}

void SettingsWidget::fixDevicesBtnSlot()
{
    // The device assistant is a program of its own beside the client; where it is missing
    // (as in this offline build) the button would otherwise seem to do nothing.
    if (!VunUtils::callVUNAssistant())
        SimpleMessagePopup::popupSimpleMessage(tr("The device assistant could not be started"),
                                               this);
}

bool SettingsWidget::isSaveAndRestartQuorvel()
{
    VunCourseAutoLogin *autoLogin = VunCourseAutoLogin::instance();
    const QStringList arguments = autoLogin->isUrlValid()
        ? QStringList { autoLogin->getUrlString(), QStringLiteral("Restart") }
        : QStringList();
    const VunMessageBox::StandardButton answer = ThemeMessageBox<1>::question(
        this, VunUtils::getMessageBoxTitle(QMessageBox::Question),
        tr("This new setting takes effect after relogin software. Restart now?"),
        VunMessageBox::Yes | VunMessageBox::No, VunMessageBox::Yes);
    if (answer != VunMessageBox::Yes)
        return false;
    saveSettings();
    close();
    emit forceClose();
    // ProcessStarter logs the argument count only: the URL may carry credentials.
    ProcessStarter::startDetached(QCoreApplication::applicationFilePath(), arguments);
    return true;
}

std::unique_ptr<QSettings> SettingsWidget::openRunKey()
{
    return Platform::openRegistryKey(kRunKey);
}

void SettingsWidget::setAutoStartChange()
{
    const std::unique_ptr<QSettings> run = openRunKey();
    if (m_autoRunCheckBox->isChecked()) {
        run->setValue(QCoreApplication::applicationName(), m_appFilePath);
        run->sync();
    } else {
        run->remove(QCoreApplication::applicationName());
        run->sync();
    }
}
