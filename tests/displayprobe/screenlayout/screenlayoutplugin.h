#pragma once

#include <qpa/qplatformintegrationplugin.h>

// A platform plug-in for tests that reports the screens it is given and shows nothing:
//   QT_QPA_PLATFORM=screenlayout:left,top,width,height[:left,top,width,height...]
// The first rectangle is the primary screen.
class ScreenLayoutPlugin : public QPlatformIntegrationPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QPlatformIntegrationFactoryInterface_iid FILE "screenlayout.json")

public:
    QPlatformIntegration *create(const QString &key, const QStringList &paramList) override;
};
