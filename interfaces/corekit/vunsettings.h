#pragma once
// The client's settings store: AppData + "/settings.ini" (INI), AppData being
// QStandardPaths::AppDataLocation of the application "pelrow". The updater reads and edits
// the same file, so keys are plain names in the file's general section ("lang", ...).
//
// Setters change the store at once and the file soon after (saveSettings forces it).
// Restart-bound settings have a temporary setter: its value is kept under "Temp/<key>" and
// becomes the value in effect at the next start; until then the plain getter keeps giving
// the value the process started with, the "Temp" getter the value chosen for next time.
//
// One instance per process (instance/release), usable from any thread; its signals are
// emitted on the thread that called the setter.

#include <QKeySequence>
#include <QList>
#include <QLocale>
#include <QMutex>
#include <QObject>
#include <QSettings>
#include <QString>
#include <QVariant>

class HotKeyFilter;

class VunSettings : public QObject
{
    Q_OBJECT

public:
    static VunSettings *instance();
    static void release();
    // The file behind the store.
    static QString settingsFilePath();

    // Free keys ("pelrowVersion", "homeworkUrl", "logPublicKey", service addresses, ...).
    QVariant getSetting(const QString &key, const QVariant &defaultValue) const;
    bool settingContains(const QString &key) const;

    // Installs the translations of the interface language (Qt's own and every
    // "*_<lang>.qm" found in ":/translations" and in "translations" beside the program).
    // Needs the application object.
    void loadTranslatorFiles();
    // Logs every setting with qInfo; values of keys that look secret are not written.
    void printSettings() const;
    // Write the store to its file now; false when the file cannot be written.
    bool saveSettings();
    bool saveTempSettings();

    // Start folder of the next open or save dialog. The setter takes a folder or a file
    // path (the file's folder is kept); the getter always gives an existing folder: the
    // remembered one or its nearest existing parent, else the default save folder (made
    // when missing), else the home folder.
    QString getSaveAsFilesPath() const;
    void setSaveAsFilesPath(const QString &path);
    QString getDefaultSaveFilesPath() const;
    void setDefaultSaveFilesPath(const QString &path);

    // Interface language: "zh", "zh-tw", "en", "es", "ja", "ko" or "vi" (restart-bound).
    QString getUiLang() const;
    QLocale getUiLocaleLang() const;
    QString getTempLang() const;
    void setTempLang(const QString &lang);

    bool getDpiAdaptFlag() const;
    bool getTempDpiAdaptFlag() const;
    void setTempDpiAdaptFlag(bool on);

    bool getRecordAudioBySystemFlag() const;
    bool getTempRecordAudioBySystemFlag() const;
    void setTempRecordAudioBySystemFlag(bool on);

    // 1 TCP, 2 UDP.
    int getSocketType() const;
    int getTempSocketType() const;
    void setTempSocketType(int type);

    // 0 advanced, 1 legacy.
    int getCameraMode() const;
    int getTempCameraMode() const;
    void setTempCameraMode(int mode);

    bool getSoundAlertFlag() const;
    void setSoundAlertFlag(bool on);
    bool getMsgPopAlertFlag() const;
    void setMsgPopAlertFlag(bool on);
    bool getClassAlert() const;
    void setClassAlert(bool on);
    bool getHideToTrayFlag() const;
    void setHideToTrayFlag(bool on); // emits hideToTrayChangeSignal on a change
    bool getEyeCareModeFlag() const;
    void setEyeCareModeFlag(bool on); // emits eyeCareModeChangeSignal on a change
    bool getUseEnterSendFlag() const;
    void setUseEnterSendFlag(bool on);
    bool getMulScreenSharingNormalModeFlag() const;
    void setMulScreenSharingNormalModeFlag(bool on);
    bool getRecordVideoByDesktopFlag() const;
    void setRecordVideoByDesktopFlag(bool on);
    // "hd720" or "hd1080".
    QString getRecordVideoResolution() const;
    void setRecordVideoResolution(const QString &resolution);

    // Hand-up sound: 0 none, 1 "Ding", 2 "Drops of dong", 3 "Ding-dong".
    int getHandupSoundValue() const;
    void setHandupSoundValue(int id);
    // The sound file of a hand-up sound id; empty for 0 and unknown ids.
    QString getHandupSoundFilePath(int id) const;

    // Text box font sizes in the classroom: entry i lists the sizes of choice i.
    QList<QList<int>> getAllTextFontSize() const;
    int getTextFontValue() const;
    void setTextFontValue(int id);

    // Hot keys. The setters store the sequence and return false when it conflicts (with the
    // other hot key or with a standard editing key, or lacks a Ctrl, Alt or Meta modifier
    // and is no function key); an empty sequence switches the hot key off and never
    // conflicts. The two flags below tell whether the current key is free of conflicts.
    QKeySequence getOpenQuorvelKey() const;
    bool setOpenQuorvelShortcut(const QKeySequence &key);
    QKeySequence getScreenShotKey() const;
    bool setScreenShotShortcut(const QKeySequence &key);
    void restoreDefaultKey();
    // Starts listening for the hot keys (needs the application object). They work while a
    // window of the client has the input focus: this platform offers no global hot keys.
    void initShortCut();

    bool openQuorvelKeyFlag = true;
    bool screenShotKeyFlag = true;

signals:
    void hideToTrayChangeSignal();
    void eyeCareModeChangeSignal(bool on);
    void openQuorvelShortcutSignal();
    void screenShotShortcutSignal();

private:
    VunSettings();
    ~VunSettings() override;

    // The typed value of one row of the key table in vunsettings.cpp.
    template<typename Key> auto read(const Key &key) const;
    QVariant value(const QString &key, const QVariant &defaultValue) const;
    void setValue(const QString &key, const QVariant &value);
    QVariant tempValue(const QString &key, const QVariant &inEffect) const;
    void setTempValue(const QString &key, const QVariant &value, const QVariant &inEffect);
    void applyTempSettings();
    void syncFile();
    void updateHotKeyFlags();

    mutable QMutex m_mutex;
    QSettings m_settings;
    // Restart-bound values as they were when the process started.
    QString m_lang;
    bool m_dpiAdapt = false;
    bool m_recordAudioBySystem = true;
    int m_socketType = 2;
    int m_cameraMode = 0;
    HotKeyFilter *m_hotKeys = nullptr;
};
