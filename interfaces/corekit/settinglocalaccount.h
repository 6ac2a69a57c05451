#pragma once
// Settings of the accounts that have signed in on this computer, kept in the client's
// settings store (VunSettings::settingsFilePath(), group "LocalAccount/<uid>"). Static; any
// thread.

#include <QtGlobal>

class SettingLocalAccount
{
public:
    // Whether the account signs in by itself at the next start; on until switched off.
    static bool isAutoLogin(quint64 uid);
    // Stored in the file at once.
    static void settingAutoLogin(quint64 uid, bool on);
};
