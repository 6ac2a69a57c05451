#pragma once
// The client's tray icon. startAlert makes it blink (off and on every 750 ms) until
// stopAlert, which leaves the normal icon visible.

#include <QIcon>
#include <QSystemTrayIcon>

class QTimer;

class SystemTray : public QSystemTrayIcon
{
    Q_OBJECT

public:
    explicit SystemTray(QObject *parent);

    void startAlert();
    void stopAlert();

private slots:
    void changeIcon();

private:
    QTimer *blinkTimer;
    QIcon icon;
    int blinkCount = 0;
};
