/*
 * Holds the process-wide engine object and the data the rest of the program reads from it. The
 * getters copy a field out of the shared state under its mutex, so callers work on their own copy.
 * The requests write to the journal and give their results as signals, emitted from closures
 * handed to answer(). State is changed before the signal that announces it, and the mutex is
 * released before emitting, so a slot can call the getters at once.
 */
#include "enginecore/coreengine.h"

#include "coreenginestate.h"
#include "corekit/vunsettings.h"
#include "demoavatar.h"
#include "enginecore/avatarmanager.h"
#include "journal.h"

#include <QAtomicPointer>
#include <QCoreApplication>
#include <QImage>
#include <QMutexLocker>
#include <QReadWriteLock>
#include <QWriteLocker>

namespace {

QAtomicPointer<VunEngine::CoreEngine> g_engine;
QReadWriteLock g_engineLock;

const QString kDefaultServer = QStringLiteral("https://api.quorvel.example");

QString htmlEscaped(const QString &text)
{
    return text.toHtmlEscaped();
}

} // namespace

namespace VunEngine {

CoreEngine *CoreEngine::instance()
{
    // Once the engine exists this load is the whole cost. The acquire pairs with the release store
    // below, so a thread that sees the pointer also sees the constructed object.
    CoreEngine *engine = g_engine.loadAcquire();
    if (engine)
        return engine;
    QWriteLocker locker(&g_engineLock);
    // Second look under the lock: another thread may have built the engine between the first load
    // and getting the lock, and without it two engines could arise.
    engine = g_engine.loadAcquire();
    if (!engine) {
        engine = new CoreEngine;
        g_engine.storeRelease(engine);
    }
    return engine;
}

// Pointers taken from instance() earlier dangle after this, so their users must have finished. A
// later instance() builds a new engine with default state, and a second release() in a row deletes
// null, which does nothing.
void CoreEngine::release()
{
    Journal::record(QStringLiteral("CoreEngine.release"));
    QWriteLocker locker(&g_engineLock);
    // The pointer is cleared before the destructor runs, while the write lock is held. The
    // destructor must therefore not call instance(), which would wait for that same lock.
    delete g_engine.fetchAndStoreOrdered(nullptr);
}

CoreEngine::CoreEngine()
    : d(new CoreEngineState)
{
    // Registered by name so that signals carrying this enum can cross queued connections.
    qRegisterMetaType<CLOUD_DISK_TYPE>("CLOUD_DISK_TYPE");
}

CoreEngine::~CoreEngine()
{
    delete d;
}

quint64 CoreEngine::getUid() const
{
    QMutexLocker locker(&d->mutex);
    return d->user.uid;
}

QString CoreEngine::getNickname() const
{
    QMutexLocker locker(&d->mutex);
    return d->user.nickname;
}

QString CoreEngine::getAccount() const
{
    QMutexLocker locker(&d->mutex);
    return d->user.account;
}

// Reads both fields under one lock rather than through getNickname() and getAccount(): the mutex
// is not recursive, and a change between two calls could mix two users.
QString CoreEngine::getDisplayName() const
{
    QMutexLocker locker(&d->mutex);
    return d->user.nickname.isEmpty() ? d->user.account : d->user.nickname;
}

QString CoreEngine::getUploadExtra() const
{
    QMutexLocker locker(&d->mutex);
    return d->user.uploadExtra;
}

bool CoreEngine::isKickout() const
{
    QMutexLocker locker(&d->mutex);
    return d->kickout;
}

bool CoreEngine::isCourseOnlyMode() const
{
    QMutexLocker locker(&d->mutex);
    return d->courseOnlyMode;
}

bool CoreEngine::getHaveNewVersionFlag() const
{
    QMutexLocker locker(&d->mutex);
    return d->haveNewVersion;
}

// Setting the value it already has emits nothing. The comparison and the store share one lock, so
// of two threads setting the same new value just one sees a change.
void CoreEngine::setHaveNewVersionFlag(bool on)
{
    Journal::record(QStringLiteral("CoreEngine.setHaveNewVersionFlag"), { on });
    bool changed = false;
    {
        QMutexLocker locker(&d->mutex);
        changed = d->haveNewVersion != on;
        d->haveNewVersion = on;
    }
    if (changed)
        emit signalHaveNewVersionFlagChange();
}

QString CoreEngine::getProfileText() const
{
    QMutexLocker locker(&d->mutex);
    return d->user.profileText;
}

int CoreEngine::getProfileFlag() const
{
    QMutexLocker locker(&d->mutex);
    return d->user.profileFlag;
}

QDate CoreEngine::getProfileDate() const
{
    QMutexLocker locker(&d->mutex);
    return d->user.profileDate;
}

int CoreEngine::getProfileSecondFlag() const
{
    QMutexLocker locker(&d->mutex);
    return d->user.profileSecondFlag;
}

QString CoreEngine::getProfileSecondText() const
{
    QMutexLocker locker(&d->mutex);
    return d->user.profileSecondText;
}

// An address set through CoreEngineControl wins over the stored setting, which in turn wins over
// the default. The lock covers just the copy, not the settings lookup.
QString CoreEngine::getServerUrl() const
{
    QString url;
    {
        QMutexLocker locker(&d->mutex);
        url = d->serverUrl;
    }
    if (url.isEmpty())
        url = VunSettings::instance()
                  ->getSetting(QStringLiteral("serverUrl"), kDefaultServer)
                  .toString();
    // Callers append paths that begin with a slash, so all trailing ones go: "host//" becomes
    // "host".
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    return url;
}

QDateTime CoreEngine::getServerTime() const
{
    QMutexLocker locker(&d->mutex);
    // With a server time of 10:00:00 set 5000 ms ago, the result is 10:00:05. Without one it is
    // the local time.
    if (!d->serverTime.isValid())
        return QDateTime::currentDateTime();
    // A set server time runs on from the moment it was set.
    return d->serverTime.addMSecs(QDateTime::currentMSecsSinceEpoch() - d->serverTimeSetAt);
}

QString CoreEngine::getCloudDiskPage(CLOUD_DISK_TYPE type, quint64 folderId, int options) const
{
    Journal::record(QStringLiteral("CoreEngine.getCloudDiskPage"),
                    { int(type), folderId, options });
    const bool company = type == CLOUD_DISK_COMPANY;
    const QString title
        = company ? QStringLiteral("Company CloudDisk") : QStringLiteral("My CloudDisk");
    const QStringList files = company
        ? QStringList { QStringLiteral("Term plan.docx"), QStringLiteral("Staff handbook.pdf") }
        : QStringList { QStringLiteral("Lesson 1 slides.pptx"), QStringLiteral("Worksheet.pdf"),
                        QStringLiteral("Class photo.jpg") };
    QString rows;
    for (const QString &file : files)
        rows += QStringLiteral("<li>%1</li>").arg(htmlEscaped(file));
    // The three-argument arg() substitutes in a single pass, so a "%1" inside a name or a file row
    // is not replaced again. The title fills both of its places.
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%1</title>"
                          "</head><body><h3>%1</h3><p>%2</p><ul>%3</ul></body></html>")
        .arg(title, htmlEscaped(getDisplayName()), rows);
}

// The return value is true in every case; the outcome reaches the caller as the two signals, user
// data first and avatar second.
bool CoreEngine::requestLoginReady()
{
    Journal::record(QStringLiteral("CoreEngine.requestLoginReady"));
    answer([this] {
        emit signalUserInfoGet();
        emit signalUserAvatarGet();
    });
    return true;
}

// Accepted without any signal to follow.
bool CoreEngine::requestFollowUpData()
{
    Journal::record(QStringLiteral("CoreEngine.requestFollowUpData"));
    return true;
}

// While the answer is held the request is dropped, not queued: lifting the hold later does not
// answer it.
void CoreEngine::requestUpgradeInfo()
{
    Journal::record(QStringLiteral("CoreEngine.requestUpgradeInfo"));
    UpgradeAnswer upgrade;
    {
        QMutexLocker locker(&d->mutex);
        if (d->upgradeHeld)
            return;
        upgrade = d->upgrade;
    }
    // With no prepared answer, the running version is given as both needed and compatible, with
    // response code 0. Version 1.2.3 yields a link ending in "win7_1.2.3_release.exe".
    // getServerUrl() locks the mutex itself, so this has to stay outside the block above.
    if (!upgrade.set) {
        const QString version = QCoreApplication::applicationVersion();
        upgrade.versionNeed = version;
        upgrade.compatibleVersion = version;
        upgrade.downloadLink = getServerUrl()
            + QStringLiteral("/download/pelrow_setup_win7_%1_release.exe").arg(version);
    }
    answer([this, upgrade] {
        emit finishGetUpgradeInfo(upgrade.respCode, upgrade.versionNeed, upgrade.compatibleVersion,
                                  upgrade.downloadLink);
    });
}

void CoreEngine::setUserInfo(const QString &nickname, const QString &profileText, int profileFlag,
                             const QString &profileDate, int profileSecondFlag,
                             const QString &profileSecondText)
{
    Journal::record(
        QStringLiteral("CoreEngine.setUserInfo"),
        { nickname, profileText, profileFlag, profileDate, profileSecondFlag, profileSecondText });
    // The code is read at the time of the call and captured by value; changing it afterwards
    // affects later calls only.
    uint code = 0;
    {
        QMutexLocker locker(&d->mutex);
        code = d->userInfoAnswer;
    }
    answer([=] {
        if (code == 0) {
            QMutexLocker locker(&d->mutex);
            d->user.nickname = nickname;
            d->user.profileText = profileText;
            d->user.profileFlag = profileFlag;
            // Expects the form 2009-09-30; text that does not parse leaves an invalid date.
            d->user.profileDate = QDate::fromString(profileDate, Qt::ISODate);
            d->user.profileSecondFlag = profileSecondFlag;
            d->user.profileSecondText = profileSecondText;
        }
        // A non-zero code leaves the user as it was and brings this signal alone. Zero is followed
        // by signalUserInfoGet, so listeners read the new data.
        emit signalUserInfoSet(code);
        if (code == 0)
            emit signalUserInfoGet();
    });
}

// Just stores the address; the picture changes when notifyAvatarUploaded() is called.
void CoreEngine::setUploadedAvatar(const QString &text)
{
    Journal::record(QStringLiteral("CoreEngine.setUploadedAvatar"), { text });
    QMutexLocker locker(&d->mutex);
    d->avatarUrl = text;
}

void CoreEngine::notifyAvatarUploaded()
{
    Journal::record(QStringLiteral("CoreEngine.notifyAvatarUploaded"));
    answer([this] {
        quint64 uid = 0;
        QString address;
        {
            QMutexLocker locker(&d->mutex);
            d->user.hasAvatar = true;
            uid = d->user.uid;
            address = d->avatarUrl;
        }
        // The offline web gateway hands the uploaded picture over in its address; any other
        // address stays with the gateway and the engine shows its own picture.
        const QString prefix = QStringLiteral("data:image/png;base64,");
        // Stays null when the prefix is missing or the bytes do not decode as PNG; both cases lead
        // to the drawn picture. getAccount() takes the mutex, which is why the block above ends
        // before it.
        QImage uploaded;
        if (address.startsWith(prefix))
            uploaded = QImage::fromData(
                QByteArray::fromBase64(address.mid(prefix.size()).toLatin1()), "PNG");
        AvatarManager::instance().setAvatar(
            uid, uploaded.isNull() ? demoAvatar(getAccount()) : uploaded);
        emit signalUserAvatarGet();
    });
}

} // namespace VunEngine
