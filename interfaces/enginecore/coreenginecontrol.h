#pragma once
// Drives the offline core engine: the sign-in of the stand-in login side, and tests that
// need a user, a kick-out, a lost or restored server link or an upgrade answer. State
// changes apply at once; the engine's signals follow queued, as from a server.

#include "coreengine.h"

#include <QDate>
#include <QString>
#include <tuple>

namespace VunEngine {

struct DemoUser
{
    quint64 uid = 0;
    QString account;
    QString nickname;
    QString uploadExtra;
    bool hasAvatar = false;
    bool guest = false;
    QString profileText;
    int profileFlag = 0;
    QDate profileDate;
    int profileSecondFlag = 0;
    QString profileSecondText;
};

class CoreEngineControl
{
public:
    // The demo record of an account: "teacher", "student" and "newcomer" (no nickname, no
    // avatar) are known; any other account gets a plain record of its own.
    static DemoUser demoUser(const QString &account);
    static DemoUser demoGuest();

    // Sets the user (isKickout false again); signalUidChanged follows.
    static void signIn(const DemoUser &user);
    static DemoUser currentUser();
    // isKickout true; signalKickout follows.
    static void kickOut();
    static void linkLost();
    static void linkBack();
    static void setCourseOnlyMode(bool on);
    // Overrides the setting "serverUrl"; empty returns to it.
    static void setServerUrl(const QString &url);
    // Invalid returns to the local clock.
    static void setServerTime(const QDateTime &time);
    // What requestUpgradeInfo answers; without it the answer offers the running version.
    static void setUpgradeAnswer(qulonglong respCode, const QString &versionNeed,
                                 const QString &compatibleVersion, const QString &downloadLink);
    // While held, requestUpgradeInfo gets no answer at all (a server that stays silent).
    static void holdUpgradeAnswer(bool hold);
    // What setUserInfo answers (0, the default, accepts the change).
    static void setUserInfoAnswer(uint code);
    static void refreshCloudDisk(CLOUD_DISK_TYPE type);
    // What CommandNetworkTest reports: loss in percent, delay and jitter in ms (-1: not
    // measured, the default offline).
    static void setNetworkInfo(int loss, int delayMs, int jitterMs);
    static std::tuple<int, int, int> networkInfo();
};

} // namespace VunEngine
