#pragma once
// The client's tray icon. startAlert makes it blink (off and on every 750 ms) until
// stopAlert, which leaves the normal icon visible. Owned by the main window.

#include <QIcon>
#include <QRect>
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
    // The icon's place on the screen as the tray host reports it; empty when the host tells
    // none. Tests set what a host would report (an empty rectangle returns to the host).
    QRect iconGeometry() const;
    void setReportedGeometry(const QRect &rect);

private slots:
    void changeIcon();

private:
    QTimer *blinkTimer;
    QIcon normalIcon;
    int blinkCount = 0;
    QRect reportedGeometry;
};
