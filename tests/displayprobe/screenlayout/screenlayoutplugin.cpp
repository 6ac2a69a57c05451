/*
 * Creates the integration for the key "screenlayout" in any letter case, and returns null for
 * another key.
 */
#include "screenlayoutplugin.h"

#include "screenlayoutintegration.h"

QPlatformIntegration *ScreenLayoutPlugin::create(const QString &key, const QStringList &paramList)
{
    if (key.compare(QLatin1String("screenlayout"), Qt::CaseInsensitive) != 0)
        return nullptr;
    return new ScreenLayoutIntegration(paramList);
}
