#pragma once
// The client's tray icon. startAlert makes it blink (off and on every 750 ms) until
// stopAlert, which leaves the normal icon visible. Owned by the main window.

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
    bool isAlerting() const;
    // The tip shows `text` as it stands: a text that could be taken for rich text (a
    // nickname with tags) is escaped first.
    void setPlainToolTip(const QString &text);

private slots:
    void changeIcon();

private:
    QTimer *blinkTimer;
    QIcon normalIcon;
    int blinkCount = 0;
};
