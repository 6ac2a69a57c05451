#include "systemtray.h"

#include <QTextDocument>
#include <QTimer>

SystemTray::SystemTray(QObject *parent)
    : QSystemTrayIcon(parent)
    , blinkTimer(new QTimer(this))
    , normalIcon(":/im/images/common/pelrow.ico")
{
    setIcon(normalIcon);
    blinkTimer->setInterval(750);
    connect(blinkTimer, &QTimer::timeout, this, &SystemTray::changeIcon);
}

QRect SystemTray::iconGeometry() const
{
    return reportedGeometry.isEmpty() ? geometry() : reportedGeometry;
}

void SystemTray::setReportedGeometry(const QRect &rect)
{
    reportedGeometry = rect;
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
        setIcon(normalIcon);
    }
}

void SystemTray::changeIcon()
{
    ++blinkCount;
    setIcon(blinkCount % 2 ? QIcon() : normalIcon);
}

bool SystemTray::isAlerting() const
{
    return blinkTimer->isActive();
}

void SystemTray::setPlainToolTip(const QString &text)
{
    // Tips are shown as rich text when they look like it; plain texts pass unchanged, so
    // tray hosts that show tips as plain text get them as they are.
    setToolTip(Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text) : text);
}
