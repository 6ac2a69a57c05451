#include "corekit/settinglocalaccount.h"

#include "corekit/vunsettings.h"
#include "journal.h"

#include <QSettings>

namespace {

QString autoLoginKey(quint64 uid)
{
    return QStringLiteral("LocalAccount/%1/autoLogin").arg(uid);
}

} // namespace

bool SettingLocalAccount::isAutoLogin(quint64 uid)
{
    // QSettings objects on one file share their data within the process, so this sees what
    // the store itself holds.
    QSettings store(VunSettings::settingsFilePath(), QSettings::IniFormat);
    return store.value(autoLoginKey(uid), true).toBool();
}

void SettingLocalAccount::settingAutoLogin(quint64 uid, bool on)
{
    Journal::record("SettingLocalAccount.settingAutoLogin", { uid, on });
    QSettings store(VunSettings::settingsFilePath(), QSettings::IniFormat);
    store.setValue(autoLoginKey(uid), on);
    store.sync();
}
