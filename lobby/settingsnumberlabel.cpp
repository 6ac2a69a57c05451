/*
 * Both signals only ask for a repaint; paintEvent then queries the two sources afresh, so no flag
 * is stored here that could go stale.
 */
#include "settingsnumberlabel.h"

#include "corekit.h"
#include "enginecore.h"

using VunEngine::CoreEngine;

SettingsNumberLabel::SettingsNumberLabel(QWidget *parent)
    : NumberLabel(parent)
{
    connect(CoreEngine::instance(), &CoreEngine::signalHaveNewVersionFlagChange, this,
            &SettingsNumberLabel::redDotChanged);
    connect(NewFeatureTips::instance(), &NewFeatureTips::haveReadSignal, this,
            &SettingsNumberLabel::redDotChanged);
}

void SettingsNumberLabel::redDotChanged()
{
    update();
}

void SettingsNumberLabel::paintEvent(QPaintEvent *event)
{
    // Goes past NumberLabel straight to QLabel, so any painting of NumberLabel's own is left out.
    QLabel::paintEvent(event);
    if (CoreEngine::instance()->getHaveNewVersionFlag()
        || !NewFeatureTips::instance()->isHaveReadFinish(QStringLiteral("settings")))
        paintRedDot();
}
