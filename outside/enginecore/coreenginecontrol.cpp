/*
 * Plays the server's part for the offline engine: it signs users in, breaks and restores the link,
 * and prepares the answers that later requests will give. It writes straight into the engine's
 * state under the engine's mutex and, where listeners must know, passes a signal to answer() after
 * the lock is gone. The functions that touch the engine create it through instance() if needed.
 * Network figures live in a separate store with a mutex of its own.
 */
#include "enginecore/coreenginecontrol.h"

#include "coreenginestate.h"
#include "demoavatar.h"
#include "enginecore/avatarmanager.h"
#include "journal.h"

#include <QMutexLocker>

namespace VunEngine {

// Builds the user from the account name alone and touches no engine state; signIn() puts it into
// effect.
DemoUser CoreEngineControl::demoUser(const QString &account)
{
    DemoUser user;
    user.account = account;
    if (account == QLatin1String("teacher")) {
        user.uid = 10001;
        user.nickname = QStringLiteral("Ms. Alder");
        user.hasAvatar = true;
        user.profileText = QStringLiteral("Maths and physics, grades 7 to 9");
        user.profileFlag = 2;
        user.profileDate = QDate(1986, 4, 12);
        user.profileSecondFlag = 1;
        user.profileSecondText = QStringLiteral("Riverside School");
    } else if (account == QLatin1String("student")) {
        user.uid = 10002;
        user.nickname = QStringLiteral("Robin");
        user.hasAvatar = true;
        user.profileText = QStringLiteral("Class 8B");
        user.profileFlag = 1;
        user.profileDate = QDate(2009, 9, 30);
    } else if (account == QLatin1String("newcomer")) {
        // The nickname stays empty here, so CoreEngine::getDisplayName() falls back to the
        // account.
        user.uid = 10003;
    } else {
        // Stable per account, above the known ones.
        user.uid = 20000 + qHash(account) % 70000;
        user.nickname = account;
    }
    user.uploadExtra = QStringLiteral("demo");
    return user;
}

DemoUser CoreEngineControl::demoGuest()
{
    DemoUser user;
    user.uid = 90001;
    user.account = QStringLiteral("guest");
    user.nickname = QStringLiteral("Guest");
    user.guest = true;
    user.uploadExtra = QStringLiteral("demo");
    return user;
}

// The user, the cleared kick-out flag and the picture are all in place before signalUidChanged is
// handed over, so a listener finds them matching the new uid. The engine's mutex and the avatar
// manager's are taken one after the other, not nested.
void CoreEngineControl::signIn(const DemoUser &user)
{
    Journal::record(QStringLiteral("CoreEngineControl.signIn"), { user.account, user.uid });
    CoreEngine *engine = CoreEngine::instance();
    {
        QMutexLocker locker(&engine->d->mutex);
        engine->d->user = user;
        engine->d->kickout = false;
    }
    {
        QMutexLocker locker(&AvatarManager::instance().m_mutex);
        AvatarManager::instance().m_stopped = false;
    }
    // Removing the picture matters when the same uid signs in again without an avatar: the earlier
    // one would otherwise remain.
    if (user.hasAvatar)
        AvatarManager::instance().setAvatar(user.uid, demoAvatar(user.account));
    else
        AvatarManager::instance().removeAvatar(user.uid);
    // Copied because the closure may outlive the caller's user object.
    const quint64 uid = user.uid;
    engine->answer([engine, uid] { emit engine->signalUidChanged(uid); });
}

DemoUser CoreEngineControl::currentUser()
{
    CoreEngine *engine = CoreEngine::instance();
    QMutexLocker locker(&engine->d->mutex);
    return engine->d->user;
}

// The flag is set first, so isKickout() is already true for slots of signalKickout. It stays set
// until the next signIn().
void CoreEngineControl::kickOut()
{
    CoreEngine *engine = CoreEngine::instance();
    {
        QMutexLocker locker(&engine->d->mutex);
        engine->d->kickout = true;
    }
    engine->answer([engine] { emit engine->signalKickout(); });
}

void CoreEngineControl::linkLost()
{
    CoreEngine *engine = CoreEngine::instance();
    engine->answer([engine] { emit engine->signalBasicBreakdown(); });
}

void CoreEngineControl::linkBack()
{
    CoreEngine *engine = CoreEngine::instance();
    engine->answer([engine] { emit engine->signalBasicReconnected(); });
}

// Emits no signal; users of the mode see the change when they next call isCourseOnlyMode().
void CoreEngineControl::setCourseOnlyMode(bool on)
{
    CoreEngine *engine = CoreEngine::instance();
    QMutexLocker locker(&engine->d->mutex);
    engine->d->courseOnlyMode = on;
}

// An empty address makes getServerUrl() use the setting again.
void CoreEngineControl::setServerUrl(const QString &url)
{
    CoreEngine *engine = CoreEngine::instance();
    QMutexLocker locker(&engine->d->mutex);
    engine->d->serverUrl = url;
}

// The time and the moment it was set are stored under one lock, because getServerTime() adds the
// difference to the time. An invalid time returns the engine to the local clock.
void CoreEngineControl::setServerTime(const QDateTime &time)
{
    CoreEngine *engine = CoreEngine::instance();
    QMutexLocker locker(&engine->d->mutex);
    engine->d->serverTime = time;
    engine->d->serverTimeSetAt = QDateTime::currentMSecsSinceEpoch();
}

void CoreEngineControl::setUpgradeAnswer(qulonglong respCode, const QString &versionNeed,
                                         const QString &compatibleVersion,
                                         const QString &downloadLink)
{
    CoreEngine *engine = CoreEngine::instance();
    QMutexLocker locker(&engine->d->mutex);
    // The leading true marks the answer as prepared, so requestUpgradeInfo() sends these values
    // unchanged, empty strings included.
    engine->d->upgrade = { true, respCode, versionNeed, compatibleVersion, downloadLink };
}

void CoreEngineControl::holdUpgradeAnswer(bool hold)
{
    CoreEngine *engine = CoreEngine::instance();
    QMutexLocker locker(&engine->d->mutex);
    engine->d->upgradeHeld = hold;
}

// Zero makes later setUserInfo() calls succeed; any other code makes them report it and change
// nothing.
void CoreEngineControl::setUserInfoAnswer(uint code)
{
    CoreEngine *engine = CoreEngine::instance();
    QMutexLocker locker(&engine->d->mutex);
    engine->d->userInfoAnswer = code;
}

void CoreEngineControl::refreshCloudDisk(CLOUD_DISK_TYPE type)
{
    CoreEngine *engine = CoreEngine::instance();
    engine->answer([engine, type] { emit engine->signalRefreshCloudDisk(type); });
}

// Kept apart from the engine: the network test may report after the engine is released.
namespace {

// The initial values are what networkInfo() reports until setNetworkInfo() is first called.
struct NetworkInfo
{
    QMutex mutex;
    int loss = 0;
    int delayMs = -1;
    int jitterMs = -1;
};

NetworkInfo &networkStore()
{
    // Built on first use and kept until the program ends, so it does not depend on the engine's
    // lifetime.
    static NetworkInfo store;
    return store;
}

} // namespace

void CoreEngineControl::setNetworkInfo(int loss, int delayMs, int jitterMs)
{
    NetworkInfo &store = networkStore();
    QMutexLocker locker(&store.mutex);
    store.loss = loss;
    store.delayMs = delayMs;
    store.jitterMs = jitterMs;
}

// One lock spans all three reads, so the figures come from the same setNetworkInfo() call.
std::tuple<int, int, int> CoreEngineControl::networkInfo()
{
    NetworkInfo &store = networkStore();
    QMutexLocker locker(&store.mutex);
    return { store.loss, store.delayMs, store.jitterMs };
}

} // namespace VunEngine
