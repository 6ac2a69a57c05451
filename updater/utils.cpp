/*
 * Turns raw run arguments and the system locale into the values the updater works with. The
 * functions keep no state and map their input by fixed rules, with a fallback for input they do
 * not know; websiteUrl alone also reads the current configuration.
 */
#include "utils.h"

#include "updaterconfiguration.h"

#include <QLocale>

const QString Utils::updaterVersion = QStringLiteral("3.0.0.11");
const QString Utils::leftoverWord = QStringLiteral("updater");

QString Utils::normalizeArgument(const QString &value)
{
    // Without a "*" the split yields one part, so the size test is what keeps at(1) in range.
    const QStringList parts = value.split(QLatin1Char('*'));
    return parts.size() >= 2 ? parts.at(1) : value;
}

QString Utils::platformFromUrl(const QString &url)
{
    return url.contains(QLatin1String("winxp")) ? QStringLiteral("xp") : QStringLiteral("win7");
}

QString Utils::systemLanguage(const QLocale &locale)
{
    switch (locale.language()) {
    case QLocale::Chinese:
        if (locale.country() == QLocale::China)
            return QStringLiteral("zh");
        if (locale.country() == QLocale::Taiwan)
            return QStringLiteral("zh-tw");
        // Hong Kong, Macau: "en", unlike corekit's "zh-tw"; only a default for a missing "lang".
        return QStringLiteral("en");
    // The country does not matter from here on: es_MX gives "es" just as es_ES does.
    case QLocale::Spanish:
        return QStringLiteral("es");
    case QLocale::Japanese:
        return QStringLiteral("ja");
    case QLocale::Korean:
        return QStringLiteral("ko");
    default:
        return QStringLiteral("en");
    }
}

QString Utils::systemLanguage()
{
    return systemLanguage(QLocale::system());
}

QString Utils::translationPath(const QString &lang)
{
    static const QStringList translated
        = { QStringLiteral("zh"), QStringLiteral("zh-tw"), QStringLiteral("es"),
            QStringLiteral("ja"), QStringLiteral("ko") };
    // "en" is not in the list, as the source texts are already English, and so gets an empty path.
    if (!translated.contains(lang))
        return QString();
    return QStringLiteral(":/trans/%1.qm").arg(lang);
}

QString Utils::websiteUrl(const QString &mainAppName)
{
    const UpdaterConfiguration &configuration = UpdaterConfiguration::current();
    // The match is exact: "Pelrow" would fall through to mainWebsite.
    if (mainAppName == QLatin1String("Lisvane"))
        return configuration.lisvaneWebsite;
    if (mainAppName == QLatin1String("pelrow"))
        return configuration.pelrowWebsite;
    return configuration.mainWebsite;
}
