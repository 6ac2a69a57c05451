#pragma once
// One update run of the updater's second stage: downloads the update description, chooses
// the package (self-update package of the updater, incremental patch package, incremental
// package or full installer; a package already in the work folder with the right MD5 is
// reused), downloads it with DownloadControl, checks, unpacks, patches and installs it or
// starts the program it carries, and finally starts the client again.
//
// Made by the update window in the GUI thread, moved with its DownloadControl child into the
// window's worker thread and started once with start(); everything else runs in that thread.
// Each step ends with downloadSuccessSignal, queued back to mainControl, which starts the step
// that `state` names. Waits are nested event loops in the worker thread. A run ends with
// updateExitSignal or with updateErrorNoticeSignal; the object is not reused.
//
// The step texts are translated in the context "UpdateControl".

#include "folderinstall.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

class DownloadControl;

class UpdateControl : public QObject
{
    Q_OBJECT

public:
    // Odd values: a download runs; even values from 2: a file is ready for its analysis.
    enum class UpdateState {
        NotStart = 0,
        DownloadingConfig = 1,
        DownloadConfigSuccess = 2,
        DownloadingFixUpdatePacket = 3,
        DownloadFixUpdatePacketSuccess = 4,
        DownloadingPartialPacket = 5,
        DownloadPartialPacketSuccess = 6,
        DownloadingReplacePacket = 7,
        DownloadReplacePacketSuccess = 8,
        DownloadingInstaller = 9,
        DownloadInstallerSuccess = 10,
    };

    // Codes of updateStateChangeSignal; 1, 21, 22 and 24 are never sent.
    enum UpdateStepCode {
        StepDownloadConfig = 0,
        StepAnalyzeConfig = 2,
        StepDownloadFixUpdatePacket = 3,
        StepAnalyzeFixUpdatePacket = 4,
        StepDownloadPartialPacket = 5,
        StepAnalyzePartialPacket = 6,
        StepDownloadReplacePacket = 7,
        StepAnalyzeReplacePacket = 8,
        StepDownloadInstaller = 9,
        StepAnalyzeInstaller = 10,
        StepUncompressFixUpdatePacket = 11,
        StepFixUpdatePacketError = 12,
        StepFixUpdatePacketUncompressed = 13,
        StepUncompressPartialPacket = 14,
        StepPartialPacketUncompressError = 15,
        StepPartialPacketUncompressed = 16,
        StepUncompressReplacePacket = 17,
        StepReplacePacketUncompressError = 18,
        StepReplacePacketUncompressed = 19,
        StepGeneratePatch = 20,
        StepInstallPartialFiles = 23,
        StepInstallPartialFilesError = 25,
        StepInstallReplaceFiles = 26,
        StepInstallSuccess = 27,
        StepInstallReplaceFilesError = 28,
    };

    explicit UpdateControl(QObject *parent = nullptr);
    // Starts the client again when the run stopped it and ends without anything that will
    // (the user left the update while it waited): called once the worker thread has ended.
    ~UpdateControl() override;

    // Begins the run; the only call made from the GUI thread.
    void start();
    // The stall check of the description request and the package downloads, before start();
    // tests shorten it, the product keeps the ranges' 30 s.
    void setStallInterval(int ms);

signals:
    void downloadSuccessSignal();
    void downloadProcessChangeSignal(qlonglong totalSize, qlonglong readySize);
    void updateStateChangeSignal(int code, QString text);
    // With showText false the window shows its generic sentence instead of the text.
    void updateErrorNoticeSignal(QString text = QString(), bool showText = false);
    void updateExitSignal();

private slots:
    void mainControl();
    void downloadStart();
    void downloadFinish();
    void downloadError(QString text, bool uploadLog);
    void getDownloadFileSizeErrorSlot(QString text);
    void startDownloadConfig();
    void startDownloadFixUpdatePacket();
    void startDownloadParticalPacket();
    void startDownloadReplacePacket();
    void startDownloadInstaller();
    void analyzeConfig();
    bool isFixUpdaterSelf();
    bool isOldFilesMatch();
    bool backupModifiedFiles();
    bool downloadFile(QString url, QString path);

    void analyzeFixUpdatePacket();
    void analyzeParticalPacket();
    void analyzeReplacePacket();
    void analyzeInstaller();
    bool installFiles(QString dir);
    bool deleteNoNeedFils();
    bool modifySettings();
    bool callQuorvelRun();
    bool callInstallerRun();
    void killWillBeUpdatedProcess();

private:
    void init();
    void restart();
    void startPackageDownload(UpdateState nextState, const QString &url, int code,
                              const QString &text);
    // The address a file of the description is fetched from, and its file in the work folder.
    QString requestAddress(const QString &url) const;
    QString localFile(const QString &url) const;
    // Up to 3 attempts of stopping the programs and copying `dir` over the installation.
    bool installLoop(const QString &dir, int code, const QString &text);
    // Everything after a successful install; ends the run.
    void finishInstall(const QString &successText);
    // The package's unpacked folder in the work folder; empty when the package's name gives
    // none inside it.
    QString unpackedFolder(const QString &packagePath) const;
    // Unpacks the package into the work folder, into a folder emptied first; false also when
    // its tree links outside.
    bool unpack(const QString &packagePath, const QString &folder) const;
    // After the install loop gave up: a full disk ends the run with its notice, other causes
    // go on to the installer.
    void installFailed();
    // Why the last install was given up, for the notice; empty when none was.
    QString installFailureText() const;
    // `text` for an error notice, led by the cause of a failed install.
    QString noticeText(const QString &text) const;
    // Ends the run with updateErrorNoticeSignal. A run that stopped the client for an install
    // that was given up starts it again first: the user keeps a client to work with.
    void endWithNotice(const QString &text, bool showText);
    void emitStep(int code, const QString &text);
    QString settingsPath() const;
    // Writes `content` to "settings.ini" in one step; false when the write fails.
    bool saveSettings(const QByteArray &content) const;

    UpdateState state = UpdateState::NotStart;
    DownloadControl *downloadControl = nullptr;
    QString currentUrl;
    QString localPath;
    QString installPath;
    QString workDir;
    QString backupDir;
    QString installerPath;
    QString partialPacketPath;
    QString replacePacketPath;
    QString fixPacketPath;
    int restartCount = 0;
    int redirectCount = 0;
    // The client and its companions were stopped and nothing has started them since, nor
    // taken over starting them (the installer, a new updater).
    bool programsStopped = false;
    // The unpacked folder the running (or last successful) install copies; empty before one.
    QString installedFolder;
    // The install that runs: deleteNoNeedFils keeps its deletions aside in it.
    FolderInstall *runningInstall = nullptr;
    FolderInstall::Failure installFailure = FolderInstall::Failure::None;
    QString installFailurePath;
    // Installed files that a given-up install could not put back, each with the name of its
    // kept file ("settings.ini" with none: its content was only held by the run); emptied by
    // an install that completes.
    QList<QPair<QString, QString>> notRestored;
    // "settings.ini" as it was before modifySettings changed it, to put back when the install
    // is given up after it; `settingsEdited` tells that it was changed.
    QByteArray settingsBefore;
    bool settingsEdited = false;
};
