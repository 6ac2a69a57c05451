#include "corekit/vunsettings.h"

#include "corekit/vunutils.h"
#include "hotkeyfilter.h"

#include <QAtomicPointer>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QMutexLocker>
#include <QPointer>
#include <QReadWriteLock>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTranslator>
#include <QWriteLocker>

namespace {

// Atomic so that instance() can do without the lock once the object exists.
QAtomicPointer<VunSettings> g_instance;
QReadWriteLock g_instanceLock;

// The stored settings, one row each: the key in the file's general section and, for a typed
// setting, the value it has while the file holds none or an unusable one. Restart-bound
// settings keep their next value under "Temp/<key>".
struct FlagKey
{
    const char *name;
    bool fallback;

    QString key() const { return QLatin1String(name); }
};

// A number out of first..last; anything else reads as the fallback.
struct NumberKey
{
    const char *name;
    int first;
    int last;
    int fallback;

    QString key() const { return QLatin1String(name); }
    // Both ends belong to the range: for 1 to 2, the numbers 0 and 3 are refused.
    bool holds(int number) const { return number >= first && number <= last; }
};

// clang-format off
// restart-bound            key                       fallback
constexpr FlagKey kDpiAdapt            { "dpiAdapt",            false };
constexpr FlagKey kRecordAudioBySystem { "recordAudioBySystem", true  };
//                            key           first last fallback
constexpr NumberKey kSocketType { "socketType", 1,    2,   2 };
constexpr NumberKey kCameraMode { "cameraMode", 0,    1,   0 };

// in effect at once                key                              fallback
constexpr FlagKey kSoundAlert                 { "soundAlert",                 true  };
constexpr FlagKey kMsgPopAlert                { "msgPopAlert",                true  };
constexpr FlagKey kClassAlert                 { "classAlert",                 true  };
constexpr FlagKey kHideToTray                 { "hideToTray",                 true  };
constexpr FlagKey kEyeCareMode                { "eyeCareMode",                false };
constexpr FlagKey kUseEnterSend               { "useEnterSend",               true  };
constexpr FlagKey kMulScreenSharingNormalMode { "mulScreenSharingNormalMode", false };
constexpr FlagKey kRecordVideoByDesktop       { "recordVideoByDesktop",       true  };
//                              key             first last fallback
constexpr NumberKey kHandupSound  { "handupSound",  0,    3,   1 }; // none and three sounds
constexpr NumberKey kTextFontSize { "textFontSize", 0,    2,   0 }; // getAllTextFontSize()

// untyped: checked by their own accessors
const QString kLang                  = QStringLiteral("lang");
const QString kRecordVideoResolution = QStringLiteral("recordVideoResolution");
const QString kOpenQuorvelKey        = QStringLiteral("openQuorvelKey");
const QString kScreenShotKey         = QStringLiteral("screenShotKey");
const QString kDefaultSaveFilesPath  = QStringLiteral("defaultSaveFilesPath");
const QString kSaveAsFilesPath       = QStringLiteral("saveAsFilesPath");
// clang-format on
const QString kTempGroup = QStringLiteral("Temp/");

// Compared exactly and with case, so "zh-TW" in the file is not accepted for "zh-tw".
const QStringList kLanguages = { "zh", "zh-tw", "en", "es", "ja", "ko", "vi" };
const QKeySequence kDefaultOpenKey(QStringLiteral("Ctrl+Alt+Q"));
const QKeySequence kDefaultScreenShotKey(QStringLiteral("Ctrl+Alt+A"));

// The interface language a new installation starts with.
QString systemLanguage()
{
    const QLocale locale = QLocale::system();
    // Each result has to be in kLanguages; the constructor stores it, and validLang would refuse
    // an unknown one at the next start.
    switch (locale.language()) {
    case QLocale::Chinese:
        // Hong Kong and Macau write traditional characters, as Taiwan does (the updater differs).
        if (locale.country() == QLocale::Taiwan || locale.country() == QLocale::HongKong
            || locale.country() == QLocale::Macau)
            return QStringLiteral("zh-tw");
        return QStringLiteral("zh");
    case QLocale::Spanish:
        return QStringLiteral("es");
    case QLocale::Japanese:
        return QStringLiteral("ja");
    case QLocale::Korean:
        return QStringLiteral("ko");
    case QLocale::Vietnamese:
        return QStringLiteral("vi");
    default:
        return QStringLiteral("en");
    }
}

bool toBool(const QVariant &value, bool fallback)
{
    if (!value.isValid())
        return fallback;
    // Compared as text because a value loaded from the ini file is a string, while one set during
    // this run is still a bool. " True" and "1" read as true; "yes" gives the fallback.
    const QString text = value.toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("0"))
        return false;
    return fallback;
}

int toInt(const QVariant &value, int fallback)
{
    bool ok = false;
    // Without ok, unusable text such as "big" would come back as 0, which is a valid number for
    // some settings.
    const int number = value.toInt(&ok);
    return ok ? number : fallback;
}

bool readAs(const QVariant &value, const FlagKey &key)
{
    return toBool(value, key.fallback);
}

int readAs(const QVariant &value, const NumberKey &key)
{
    // For kHandupSound a stored 3 gives 3, while 9 and "loud" both give 1: the first fails the
    // range, the second the conversion.
    const int number = toInt(value, key.fallback);
    return key.holds(number) ? number : key.fallback;
}

QString validLang(const QVariant &value, const QString &fallback)
{
    // The constructor passes an empty fallback to find out that no usable language is stored.
    const QString lang = value.toString();
    return kLanguages.contains(lang) ? lang : fallback;
}

// Keys whose values must not reach the log.
bool looksSecret(const QString &key)
{
    // Matches anywhere in the key and in any case, so "userToken" has its value hidden. The key
    // name itself is still printed.
    static const QRegularExpression pattern(
        QStringLiteral("pass|pwd|secret|token|cookie|credential|private|session"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern.match(key).hasMatch();
}

// A hot key must not steal ordinary typing or a standard editing key.
bool hotKeyUsable(const QKeySequence &key, const QKeySequence &other)
{
    // An empty key means that the hot key is switched off, and both may be off together.
    if (key.isEmpty())
        return true;
    // The filter compares one press at a time, so a sequence of several presses such as Ctrl+K,
    // Ctrl+C could not match.
    if (key.count() != 1)
        return false;
    // updateHotKeyFlags asks once for each of the two keys, so equal keys are refused on both
    // sides.
    if (!other.isEmpty() && key == other)
        return false;
    // The number combines the key code with the modifier bits. Ctrl+Alt+Q splits into Q and the
    // Ctrl and Alt bits. Shift is left out of the modifiers on purpose of this test: Shift+Q
    // counts as ordinary typing and is refused, while F5 alone passes.
    const int combination = key[0];
    const int plainKey = combination & ~Qt::KeyboardModifierMask;
    const bool functionKey = plainKey >= Qt::Key_F1 && plainKey <= Qt::Key_F35;
    const int modifiers = combination & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (!functionKey && modifiers == 0)
        return false;
    static const QKeySequence::StandardKey standard[] = {
        QKeySequence::Copy,  QKeySequence::Cut,       QKeySequence::Paste,  QKeySequence::Undo,
        QKeySequence::Redo,  QKeySequence::SelectAll, QKeySequence::Save,   QKeySequence::Find,
        QKeySequence::Print, QKeySequence::Open,      QKeySequence::New,    QKeySequence::Close,
        QKeySequence::Quit,  QKeySequence::Bold,      QKeySequence::Italic, QKeySequence::Underline,
    };
    // The standard bindings come from the platform theme, which exists only with a GUI
    // application; initShortCut checks again once it does.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return true;
    for (QKeySequence::StandardKey s : standard) {
        // An action can have several bindings, on Windows for instance Ctrl+C and Ctrl+Insert for
        // Copy, so the whole list is searched.
        if (QKeySequence::keyBindings(s).contains(key))
            return false;
    }
    return true;
}

// The translators are children of the application and may be destroyed with it; the QPointer
// entries then read as null. The list has no lock, so loadTranslatorFiles belongs on one thread.
QList<QPointer<QTranslator>> &installedTranslators()
{
    static QList<QPointer<QTranslator>> list;
    return list;
}

} // namespace

VunSettings *VunSettings::instance()
{
    // The acquiring load pairs with the releasing store below: a thread that sees the pointer also
    // sees the finished object.
    VunSettings *settings = g_instance.loadAcquire();
    if (settings)
        return settings;
    QWriteLocker locker(&g_instanceLock);
    // Another thread may have created the object while this one waited for the lock.
    settings = g_instance.loadAcquire();
    if (!settings) {
        // The constructor must not call instance(): the lock is not recursive and the thread would
        // wait for itself.
        settings = new VunSettings;
        g_instance.storeRelease(settings);
    }
    return settings;
}

void VunSettings::release()
{
    QWriteLocker locker(&g_instanceLock);
    // Pointers obtained earlier from instance() are invalid after this, so the users must have
    // stopped. A later instance() builds a new object from the file.
    delete g_instance.fetchAndStoreOrdered(nullptr);
}

QString VunSettings::settingsFilePath()
{
    // Qt builds this folder from the organisation and application names, so both must be set
    // before the first call.
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
        + QStringLiteral("/settings.ini");
}

VunSettings::VunSettings()
    : m_settings(settingsFilePath(), QSettings::IniFormat)
{
    // Must run before the reads below, or a change chosen in the last run would take effect one
    // start late.
    applyTempSettings();
    m_lang = validLang(m_settings.value(kLang), QString());
    if (m_lang.isEmpty()) {
        // Written at once so that the updater shows the same language.
        m_lang = systemLanguage();
        m_settings.setValue(kLang, m_lang);
    }
    // From here on the restart-bound setters only touch the entries under "Temp/", so these
    // members keep their values for the run.
    m_dpiAdapt = readAs(m_settings.value(kDpiAdapt.key()), kDpiAdapt);
    m_recordAudioBySystem
        = readAs(m_settings.value(kRecordAudioBySystem.key()), kRecordAudioBySystem);
    m_socketType = readAs(m_settings.value(kSocketType.key()), kSocketType);
    m_cameraMode = readAs(m_settings.value(kCameraMode.key()), kCameraMode);
    // Sets the two flags early, so that they can be read before initShortCut has run.
    updateHotKeyFlags();
}

VunSettings::~VunSettings()
{
    // The filter is created without a parent, so it is freed here; Qt drops a destroyed event
    // filter from the application by itself.
    delete m_hotKeys;
    syncFile();
}

// The store may be written before the launcher has created AppData.
void VunSettings::syncFile()
{
    // No lock is taken here, because saveSettings already holds m_mutex when it calls.
    QDir().mkpath(QFileInfo(m_settings.fileName()).absolutePath());
    m_settings.sync();
}

// Values chosen for "the next start" become the values in effect now.
void VunSettings::applyTempSettings()
{
    // Each restart-bound key has to be in this list; one left out would stay under "Temp/" and not
    // take effect.
    for (const QString &key : { kLang, kDpiAdapt.key(), kRecordAudioBySystem.key(),
                                kSocketType.key(), kCameraMode.key() }) {
        const QString temp = kTempGroup + key;
        if (!m_settings.contains(temp))
            continue;
        // Moved without a check, since the constructor checks the value when it reads the key.
        // Temp/socketType=1 replaces socketType=2, and the temporary entry is then removed so that
        // it is applied once.
        m_settings.setValue(key, m_settings.value(temp));
        m_settings.remove(temp);
    }
    syncFile();
}

// The key's type selects the readAs overload, so a FlagKey yields a bool and a NumberKey an int.
// An absent key arrives there as an invalid QVariant and becomes the row's fallback. Because the
// return type is deduced, this definition must stay above its first use.
template<typename Key> auto VunSettings::read(const Key &key) const
{
    return readAs(value(key.key(), {}), key);
}

QVariant VunSettings::value(const QString &key, const QVariant &defaultValue) const
{
    // A QSettings object must not be used by two threads at once, and even reading goes through
    // its internal state.
    QMutexLocker locker(&m_mutex);
    return m_settings.value(key, defaultValue);
}

void VunSettings::setValue(const QString &key, const QVariant &value)
{
    QMutexLocker locker(&m_mutex);
    // Changes the value in memory; QSettings writes the file later from the event loop, or when
    // syncFile is called.
    m_settings.setValue(key, value);
}

QVariant VunSettings::tempValue(const QString &key, const QVariant &inEffect) const
{
    QMutexLocker locker(&m_mutex);
    // With no change pending, the caller gets the value in effect.
    return m_settings.value(kTempGroup + key, inEffect);
}

// Values are compared as text, so the bool true equals a stored "true" and 2 equals "2". With zh
// in effect, choosing en writes Temp/lang=en, and choosing zh again removes that entry.
void VunSettings::setTempValue(const QString &key, const QVariant &value, const QVariant &inEffect)
{
    QMutexLocker locker(&m_mutex);
    // Choosing the value in effect again withdraws the pending change.
    if (value.toString() == inEffect.toString())
        m_settings.remove(kTempGroup + key);
    else
        m_settings.setValue(kTempGroup + key, value);
}

QVariant VunSettings::getSetting(const QString &key, const QVariant &defaultValue) const
{
    // Returns the stored value as it is, without the range checks and fallbacks of the typed
    // getters.
    return value(key, defaultValue);
}

bool VunSettings::settingContains(const QString &key) const
{
    QMutexLocker locker(&m_mutex);
    return m_settings.contains(key);
}

void VunSettings::loadTranslatorFiles()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    // The old translators go first, so that a second call does not install the same files twice.
    for (const QPointer<QTranslator> &old : qAsConst(installedTranslators())) {
        if (old) {
            QCoreApplication::removeTranslator(old);
            delete old;
        }
    }
    installedTranslators().clear();

    const QString lang = getUiLang();
    if (lang == QLatin1String("en"))
        return; // the source language
    auto install = [app](const QString &file) {
        auto *translator = new QTranslator(app);
        // A missing or unreadable file is passed over, and its texts then stay in the source
        // language or come from another translator.
        if (translator->load(file) && QCoreApplication::installTranslator(translator)) {
            installedTranslators().append(translator);
        } else {
            delete translator;
        }
    };
    // Qt names its Chinese files by region: zh-tw leads to qtbase_zh_TW.qm, while ja stays
    // qtbase_ja.qm.
    const QString qtLang = lang == QLatin1String("zh") ? QStringLiteral("zh_CN")
        : lang == QLatin1String("zh-tw")               ? QStringLiteral("zh_TW")
                                                       : lang;
    install(QLibraryInfo::location(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_")
            + qtLang + QStringLiteral(".qm"));
    // Qt asks the translator installed last first. The application's texts therefore win over Qt's
    // own, and files beside the program win over the built-in ones.
    const QStringList folders
        = { QStringLiteral(":/translations"),
            QCoreApplication::applicationDirPath() + QStringLiteral("/translations") };
    for (const QString &folder : folders) {
        // The pattern must match the whole name, so for zh it takes app_zh.qm but not
        // app_zh-tw.qm.
        const QFileInfoList files = QDir(folder).entryInfoList(
            { QStringLiteral("*_") + lang + QStringLiteral(".qm") }, QDir::Files, QDir::Name);
        for (const QFileInfo &file : files)
            install(file.absoluteFilePath());
    }
}

void VunSettings::printSettings() const
{
    QMutexLocker locker(&m_mutex);
    qInfo().noquote() << "settings file:" << QDir::toNativeSeparators(m_settings.fileName());
    // The list includes the entries under "Temp/", so changes waiting for the next start are
    // printed as well.
    const QStringList keys = m_settings.allKeys();
    for (const QString &key : keys) {
        const QString text
            = looksSecret(key) ? QStringLiteral("<not shown>") : m_settings.value(key).toString();
        qInfo().noquote() << "setting" << key << "=" << text;
    }
}

bool VunSettings::saveSettings()
{
    QMutexLocker locker(&m_mutex);
    syncFile();
    // Read under the same lock as the sync, so no other setter comes between the write and its
    // result.
    return m_settings.status() == QSettings::NoError;
}

bool VunSettings::saveTempSettings()
{
    // The temporary values live in the same file.
    return saveSettings();
}

QString VunSettings::getSaveAsFilesPath() const
{
    // A file dialog given a folder that does not exist starts in the working folder, with the
    // folder's name as the file name: the start point is always an existing folder. A
    // remembered folder that has gone gives way to its nearest existing parent; the default
    // save folder is made when it is missing (downloads go there anyway).
    const QString stored = value(kSaveAsFilesPath, QString()).toString();
    if (!stored.isEmpty()) {
        QString folder = stored;
        while (!QFileInfo(folder).isDir() && !QDir(folder).isRoot())
            folder = QFileInfo(folder).absolutePath();
        if (folder == stored || !QDir(folder).isRoot())
            return folder;
    }
    const QString fallback = getDefaultSaveFilesPath();
    if (QFileInfo(fallback).isDir() || QDir().mkpath(fallback))
        return fallback;
    return QDir::homePath();
}

void VunSettings::setSaveAsFilesPath(const QString &path)
{
    if (path.isEmpty())
        return;
    // Takes a folder or a file: an existing folder is stored itself, and docs/x.txt stores the
    // absolute path of docs. A folder that does not exist yet is treated like a file, so its
    // parent is stored.
    const QFileInfo info(path);
    setValue(kSaveAsFilesPath,
             QDir::cleanPath(info.isDir() ? info.absoluteFilePath() : info.absolutePath()));
}

QString VunSettings::getDefaultSaveFilesPath() const
{
    // Built on each call and not stored, so the fallback follows the system's documents folder.
    const QString fallback = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
        + QStringLiteral("/") + QCoreApplication::applicationName();
    const QString path = value(kDefaultSaveFilesPath, QString()).toString();
    return path.isEmpty() ? QDir::toNativeSeparators(fallback) : path;
}

void VunSettings::setDefaultSaveFilesPath(const QString &path)
{
    // An empty path is ignored; it does not clear the stored one.
    if (!path.isEmpty())
        setValue(kDefaultSaveFilesPath, path);
}

QString VunSettings::getUiLang() const
{
    // Stays the same during a run, because setTempLang only writes the language for the next
    // start.
    return m_lang;
}

QLocale VunSettings::getUiLocaleLang() const
{
    // A language added to kLanguages needs a case here as well, or it gets the United States
    // locale at the end.
    const QString lang = getUiLang();
    if (lang == QLatin1String("zh"))
        return QLocale(QLocale::Chinese, QLocale::China);
    if (lang == QLatin1String("zh-tw"))
        return QLocale(QLocale::Chinese, QLocale::Taiwan);
    if (lang == QLatin1String("es"))
        return QLocale(QLocale::Spanish, QLocale::Spain);
    if (lang == QLatin1String("ja"))
        return QLocale(QLocale::Japanese, QLocale::Japan);
    if (lang == QLatin1String("ko"))
        return QLocale(QLocale::Korean, QLocale::SouthKorea);
    if (lang == QLatin1String("vi"))
        return QLocale(QLocale::Vietnamese, QLocale::Vietnam);
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

QString VunSettings::getTempLang() const
{
    // A pending language that is not in the list reads as the one in effect.
    return validLang(tempValue(kLang, m_lang), m_lang);
}

void VunSettings::setTempLang(const QString &lang)
{
    // An unknown language is dropped, and an earlier pending choice stays.
    if (kLanguages.contains(lang))
        setTempValue(kLang, lang, m_lang);
}

bool VunSettings::getDpiAdaptFlag() const
{
    return m_dpiAdapt;
}

bool VunSettings::getTempDpiAdaptFlag() const
{
    // Pending text that is neither true nor false reads as the flag in effect.
    return toBool(tempValue(kDpiAdapt.key(), m_dpiAdapt), m_dpiAdapt);
}

void VunSettings::setTempDpiAdaptFlag(bool on)
{
    // Choosing the flag already in effect removes the pending entry, as setTempValue explains.
    setTempValue(kDpiAdapt.key(), on, m_dpiAdapt);
}

bool VunSettings::getRecordAudioBySystemFlag() const
{
    return m_recordAudioBySystem;
}

bool VunSettings::getTempRecordAudioBySystemFlag() const
{
    return toBool(tempValue(kRecordAudioBySystem.key(), m_recordAudioBySystem),
                  m_recordAudioBySystem);
}

void VunSettings::setTempRecordAudioBySystemFlag(bool on)
{
    setTempValue(kRecordAudioBySystem.key(), on, m_recordAudioBySystem);
}

int VunSettings::getSocketType() const
{
    return m_socketType;
}

int VunSettings::getTempSocketType() const
{
    // Checked on reading too, since the file may hold a number outside 1 to 2.
    return readAs(tempValue(kSocketType.key(), m_socketType), kSocketType);
}

void VunSettings::setTempSocketType(int type)
{
    // A type out of range is first replaced by the fallback: 5 becomes 2. If 2 is in effect, that
    // call withdraws a pending change.
    setTempValue(kSocketType.key(), readAs(type, kSocketType), m_socketType);
}

int VunSettings::getCameraMode() const
{
    return m_cameraMode;
}

int VunSettings::getTempCameraMode() const
{
    return readAs(tempValue(kCameraMode.key(), m_cameraMode), kCameraMode);
}

void VunSettings::setTempCameraMode(int mode)
{
    // The same replacement as for the socket type: a mode of 7 becomes 0.
    setTempValue(kCameraMode.key(), readAs(mode, kCameraMode), m_cameraMode);
}

bool VunSettings::getSoundAlertFlag() const
{
    return read(kSoundAlert);
}

void VunSettings::setSoundAlertFlag(bool on)
{
    setValue(kSoundAlert.key(), on);
}

bool VunSettings::getMsgPopAlertFlag() const
{
    return read(kMsgPopAlert);
}

void VunSettings::setMsgPopAlertFlag(bool on)
{
    setValue(kMsgPopAlert.key(), on);
}

bool VunSettings::getClassAlert() const
{
    return read(kClassAlert);
}

void VunSettings::setClassAlert(bool on)
{
    setValue(kClassAlert.key(), on);
}

bool VunSettings::getHideToTrayFlag() const
{
    return read(kHideToTray);
}

void VunSettings::setHideToTrayFlag(bool on)
{
    // Compared before the write, because afterwards the getter would already return the new value.
    const bool changed = getHideToTrayFlag() != on;
    setValue(kHideToTray.key(), on);
    // setValue has released m_mutex by now, so a connected slot may call the getters and will see
    // the new value.
    if (changed)
        emit hideToTrayChangeSignal();
}

bool VunSettings::getEyeCareModeFlag() const
{
    return read(kEyeCareMode);
}

void VunSettings::setEyeCareModeFlag(bool on)
{
    // Setting the same state again still writes the store but emits no signal.
    const bool changed = getEyeCareModeFlag() != on;
    setValue(kEyeCareMode.key(), on);
    if (changed)
        emit eyeCareModeChangeSignal(on);
}

bool VunSettings::getUseEnterSendFlag() const
{
    return read(kUseEnterSend);
}

void VunSettings::setUseEnterSendFlag(bool on)
{
    setValue(kUseEnterSend.key(), on);
}

bool VunSettings::getMulScreenSharingNormalModeFlag() const
{
    return read(kMulScreenSharingNormalMode);
}

void VunSettings::setMulScreenSharingNormalModeFlag(bool on)
{
    setValue(kMulScreenSharingNormalMode.key(), on);
}

bool VunSettings::getRecordVideoByDesktopFlag() const
{
    return read(kRecordVideoByDesktop);
}

void VunSettings::setRecordVideoByDesktopFlag(bool on)
{
    setValue(kRecordVideoByDesktop.key(), on);
}

QString VunSettings::getRecordVideoResolution() const
{
    const QString resolution = value(kRecordVideoResolution, {}).toString();
    // Anything but "hd1080" reads as "hd720", an absent entry included.
    return resolution == QLatin1String("hd1080") ? resolution : QStringLiteral("hd720");
}

void VunSettings::setRecordVideoResolution(const QString &resolution)
{
    // Other names are ignored, so the stored resolution stays as it was.
    if (resolution == QLatin1String("hd720") || resolution == QLatin1String("hd1080"))
        setValue(kRecordVideoResolution, resolution);
}

int VunSettings::getHandupSoundValue() const
{
    return read(kHandupSound);
}

void VunSettings::setHandupSoundValue(int id)
{
    // A number out of range is ignored here, whereas setTempSocketType would store the fallback.
    if (kHandupSound.holds(id))
        setValue(kHandupSound.key(), id);
}

QString VunSettings::getHandupSoundFilePath(int id) const
{
    // 0 is the choice without a sound and has no file, so the path is empty; 2 leads to
    // sounds/handup2.opus.
    if (id < 1 || id > 3)
        return QString();
    return VunUtils::getLocalHtmlPath() + QStringLiteral("/sounds/handup%1.opus").arg(id);
}

QList<QList<int>> VunSettings::getAllTextFontSize() const
{
    // The row number is the value of kTextFontSize: 1 selects 14, 16, 18, 20. The rows and the
    // range 0 to 2 must change together.
    return { { 12, 14, 16, 18 }, { 14, 16, 18, 20 }, { 16, 18, 20, 24 } };
}

int VunSettings::getTextFontValue() const
{
    return read(kTextFontSize);
}

void VunSettings::setTextFontValue(int id)
{
    if (kTextFontSize.holds(id))
        setValue(kTextFontSize.key(), id);
}

QKeySequence VunSettings::getOpenQuorvelKey() const
{
    // The default stands in only for an absent entry. A stored empty text stays empty, so a hot
    // key that was switched off is still off after a restart.
    return QKeySequence(value(kOpenQuorvelKey, kDefaultOpenKey.toString()).toString());
}

bool VunSettings::setOpenQuorvelShortcut(const QKeySequence &key)
{
    // Stored even if it turns out unusable; the return value tells the caller whether the key will
    // be listened for.
    setValue(kOpenQuorvelKey, key.toString());
    // Both flags are computed again, as the change may end or start a clash. If both keys were
    // Ctrl+Alt+A, both flags were false; moving this one to Ctrl+Alt+Q can make both true.
    updateHotKeyFlags();
    return openQuorvelKeyFlag;
}

QKeySequence VunSettings::getScreenShotKey() const
{
    return QKeySequence(value(kScreenShotKey, kDefaultScreenShotKey.toString()).toString());
}

bool VunSettings::setScreenShotShortcut(const QKeySequence &key)
{
    setValue(kScreenShotKey, key.toString());
    updateHotKeyFlags();
    return screenShotKeyFlag;
}

void VunSettings::restoreDefaultKey()
{
    // Both defaults are written before the check, so it does not see one new key beside an old one
    // that happens to be equal.
    setValue(kOpenQuorvelKey, kDefaultOpenKey.toString());
    setValue(kScreenShotKey, kDefaultScreenShotKey.toString());
    updateHotKeyFlags();
}

void VunSettings::initShortCut()
{
    QCoreApplication *app = QCoreApplication::instance();
    // Only the first call with an application present installs a filter. Qt requires the filter
    // and the application to live in the same thread, so the call belongs on that one.
    if (m_hotKeys || !app)
        return;
    m_hotKeys = new HotKeyFilter;
    connect(m_hotKeys, &HotKeyFilter::openKeyPressed, this,
            &VunSettings::openQuorvelShortcutSignal);
    connect(m_hotKeys, &HotKeyFilter::screenShotKeyPressed, this,
            &VunSettings::screenShotShortcutSignal);
    app->installEventFilter(m_hotKeys);
    // The new filter has no keys yet and matches nothing until this call hands them over.
    updateHotKeyFlags();
}

void VunSettings::updateHotKeyFlags()
{
    // The getters lock m_mutex one after the other, so this method must not be called with the
    // mutex held.
    const QKeySequence open = getOpenQuorvelKey();
    const QKeySequence shot = getScreenShotKey();
    // An empty key counts as usable, so a flag can be true although there is nothing to listen
    // for.
    openQuorvelKeyFlag = hotKeyUsable(open, shot);
    screenShotKeyFlag = hotKeyUsable(shot, open);
    // A key in conflict is not listened for.
    if (m_hotKeys)
        m_hotKeys->setKeys(openQuorvelKeyFlag ? open : QKeySequence(),
                           screenShotKeyFlag ? shot : QKeySequence());
}
