/*
 * Supplies the built-in version and pattern-checks a configured one.
 */
#include "launcherversion.h"

#include <QRegularExpression>

QString defaultApplicationVersion()
{
    return QStringLiteral("1.0.1.5");
}

bool isUsableVersionSetting(const QString &text)
{
    // "1.2.3" fails: three dots must precede the last part.
    static const QRegularExpression pattern(QStringLiteral("^(\\d+\\.){3}\\S+$"));
    return !text.isEmpty() && pattern.match(text).hasMatch();
}
