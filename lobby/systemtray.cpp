#include "systemtray.h"

#include <QTimer>

SystemTray::SystemTray(QObject *parent)
    : QSystemTrayIcon(parent)
    , blinkTimer(new QTimer(this))
    , icon(":/im/images/common/pelrow.ico")
{
    setIcon(icon);
    blinkTimer->setInterval(750);
    connect(blinkTimer, &QTimer::timeout, this, &SystemTray::changeIcon);
}

void SystemTray::startAlert()
{
    if (!blinkTimer->isActive())
        blinkTimer->start();
}

void SystemTray::stopAlert()
{
    if (blinkTimer->isActive()) {
        blinkTimer->stop();
        blinkCount = 0;
        setIcon(icon);
    }
}

void SystemTray::changeIcon()
{
    ++blinkCount;
    setIcon(blinkCount % 2 ? QIcon() : icon);
}
