#pragma once
// What the offline core engine knows; guarded by `mutex`, since getters are called from
// pool threads.

#include "enginecore/coreenginecontrol.h"

#include <QMutex>

namespace VunEngine {

struct UpgradeAnswer
{
    bool set = false;
    qulonglong respCode = 0;
    QString versionNeed;
    QString compatibleVersion;
    QString downloadLink;
};

struct CoreEngineState
{
    mutable QMutex mutex;
    DemoUser user;
    QString avatarUrl;
    bool kickout = false;
    bool courseOnlyMode = false;
    bool haveNewVersion = false;
    QString serverUrl; // empty: the setting
    QDateTime serverTime; // invalid: the local clock
    qint64 serverTimeSetAt = 0;
    UpgradeAnswer upgrade;
    bool upgradeHeld = false; // requestUpgradeInfo is never answered
    uint userInfoAnswer = 0;
};

} // namespace VunEngine
