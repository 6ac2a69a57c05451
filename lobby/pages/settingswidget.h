#pragma once
// The client's settings window: a frameless window with a title bar, the list of sections
// (General, Hotkeys, File, Advanced, Repair Helper) on the left and one scrolling page of the
// five section boxes on the right; the scroll area takes that page when the window is first
// shown. Every control is loaded from corekit's VunSettings when the window is shown and
// writes its value back at once when changed; the store is saved when the window hides.
// Restart-bound settings go to the store's temporary values, show a tip and lead to a
// restart prompt.
//
// The main window creates it once without a parent and deletes it later; the title bar's
// close button hides it. forceClose asks the main window to close for good (a restart
// follows). GUI thread; the static jobs run on Qt's global thread pool and report through
// HandleSignals or a future watcher.

#include <QKeySequence>
#include <QMargins>
#include <QString>
#include <QWidget>
#include <memory>

class AudioPlayer;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSettings;
class QTimer;
class ScrollWidget;
class SettingsWidgetLeftMenu;
class ShortcutEdit;
class VunPlainTextLabel;
class WaitingSpinnerWidget;

class SettingsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit SettingsWidget(QWidget *parent = nullptr);
    ~SettingsWidget() override;

    // A byte count as the cache label shows it: "%1B", "%1KB", "%1MB" or "%1GB" (a negative
    // count reads as GB), truncated.
    static QString formatCacheSize(qint64 size);
    // The sections' keys, in menu order; also their new-feature keys in the group "settings".
    static QStringList sectionKeys();

signals:
    void forceClose();
    void playHandupSoundSignal(int id);

private slots:
    void onLeftMenuClick(const QModelIndex &index);
    void scrollValueChange(int value);
    void setAutoStartChange();
    void autoLoginChange();
    void soundAlertChange();
    void classNoticeChange();
    void dpiAdaptChange();
    void eyeCareModeChange();
    void handupSoundChange(int id);
    void playHandupSound(int id);
    void fontSizeChanged(int id);
    void langChange(int index);
    void openQuorvelEditFinish();
    void screenShotEditFinish();
    void sendActionChange(int id);
    void RestoreDefaultsHotKey();
    void modifySaveFilesPath();
    void openSaveFilesPath();
    void clearCache();
    void clearCacheFinish();
    void showCacheSizeLabel(qulonglong size);
    void recordVideoMethodChange(int id);
    void recordVideoResolutionChange(int id);
    void recordAudioMethodChange(int id);
    void cameraModeChange(int id);
    void transProtocolChange(int id);
    void mulScreenSharingNormalModeChange();
    void fixWebEvokeBtnSlot();
    void fixDevicesBtnSlot();
    void uploadLogBtnSlot();
    void showLoading(const QString &text);
    void stopLoading();
    bool isSaveAndRestartQuorvel();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class TestSettingsWidget;
    friend class TestSettingsActions;

    // Pool jobs: they touch no member of the window.
    // Removes what lies inside `folder`, which must be strictly inside the user's cache
    // location; then reports clearCacheFinish.
    static void clearCacheThread(const QString &folder);
    static void calculateCacheSize();
    // Waits for the uploads' two lock files; true when both were taken (the uploads ended).
    static bool checkUploadLog();
    // The clearing itself: false, and nothing removed, when `folder` is not usable.
    static bool removeCacheContents(const QString &folder);

    void initUi();
    void initLeftMenu();
    void intRightScrollArea();
    void initBasicSetWidget();
    void initHotKeySetWidget();
    void initFileManagerSetWidget();
    void initAdvanceSetWidget();
    void initRepairSetWidget();
    void initWaitingSpinnerWidget();
    void loadSettings();
    void saveSettings();

    // A section box, made in the scrolling page (which must exist by then).
    QGroupBox *createGroupBox(const QString &title);
    QLabel *createTitleLabel(const QString &text);
    VunPlainTextLabel *createTipLabel(const QString &text, int width);
    QCheckBox *createCheckBox(const QString &text, void (SettingsWidget::*slot)());
    QRadioButton *createRadioButton(const QString &text);
    QPushButton *createPushButton(const QString &text, const QSize &size,
                                  void (SettingsWidget::*slot)());
    ShortcutEdit *createShortcutEdit(void (SettingsWidget::*slot)());
    QLabel *createShortcutConflictLabel();
    QLabel *createRestartTipLabel();

    // The registry's Run key, where auto start lives.
    static std::unique_ptr<QSettings> openRunKey();
    // Starts calculateCacheSize on the pool; its future is not kept.
    static void startCacheSizeJob();
    QWidget *createHandupSoundRow(int id, const QString &text);
    void releaseHandupPlayer();
    void onHandupPlayerFinished(AudioPlayer *player);
    // Writes a restart-bound value's tip and, when it differs from the value in effect,
    // asks for the restart.
    void restartBoundChanged(QLabel *tip, bool differs);
    void showHotKeyConflicts();
    void selectSection(int row);

    bool m_menuScroll = false;
    QString m_appFilePath;

    SettingsWidgetLeftMenu *m_leftMenu = nullptr;
    QScrollArea *m_rightScrollArea = nullptr;
    ScrollWidget *m_scrollWidget = nullptr;

    QGroupBox *m_generalBox = nullptr;
    QGroupBox *m_hotKeyBox = nullptr;
    QGroupBox *m_fileBox = nullptr;
    QGroupBox *m_advancedBox = nullptr;
    QGroupBox *m_repairBox = nullptr;

    QCheckBox *m_autoRunCheckBox = nullptr;
    QCheckBox *m_autoLoginCheckBox = nullptr;
    QCheckBox *m_soundAlertCheckBox = nullptr;
    QCheckBox *m_classNoticeCheckBox = nullptr;
    QCheckBox *m_dpiAdaptCheckBox = nullptr;
    QCheckBox *m_eyeCareCheckBox = nullptr;
    QLabel *m_dpiRestartTip = nullptr;

    QButtonGroup *m_handupSoundGroup = nullptr;
    AudioPlayer *m_handupPlayer = nullptr;

    QLabel *m_openQuorvelConflictLabel = nullptr;
    ShortcutEdit *m_openQuorvelEdit = nullptr;
    QLabel *m_screenShotConflictLabel = nullptr;
    ShortcutEdit *m_screenShotEdit = nullptr;
    QButtonGroup *m_sendActionGroup = nullptr;

    QLineEdit *m_saveFilesPathEdit = nullptr;
    QLabel *m_cacheLabel = nullptr;

    QCheckBox *m_mulScreenCheckBox = nullptr;
    QButtonGroup *m_recordVideoMethodGroup = nullptr;
    QButtonGroup *m_recordVideoResolutionGroup = nullptr;
    QRadioButton *m_fhdButton = nullptr;
    QButtonGroup *m_recordAudioGroup = nullptr;
    QLabel *m_recordAudioRestartTip = nullptr;
    QButtonGroup *m_transProtocolGroup = nullptr;
    QLabel *m_transProtocolRestartTip = nullptr;
    QButtonGroup *m_cameraModeGroup = nullptr;
    QLabel *m_cameraModeRestartTip = nullptr;

    QPushButton *m_uploadLogButton = nullptr;
    WaitingSpinnerWidget *m_spinner = nullptr;
    QTimer *m_loadingTimer = nullptr;
};
