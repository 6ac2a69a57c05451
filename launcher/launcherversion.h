#pragma once
// The application version: "1.0.1.5" unless the setting "pelrowVersion" holds three dotted
// numbers followed by a fourth part without blanks ("2.4.1.17", "2.4.1.7-beta").

#include <QString>

QString defaultApplicationVersion();
bool isUsableVersionSetting(const QString &text);
