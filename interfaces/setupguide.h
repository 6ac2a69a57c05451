#pragma once
// setupguide: the set-up guide. Its launch wizard runs after a login and says with
// signalShowMainWindow when the main window may appear; showEnvCheck opens the device
// check. A singleton on the GUI thread.
//
// The launch wizard of this platform has no steps: it finishes on the next turn of the
// event loop. Tests that want to hold the main window back switch that off with
// setAutoFinish(false) and emit signalShowMainWindow themselves.

#include <QObject>

class QWidget;

class EnvCheckAgent : public QObject
{
    Q_OBJECT

public:
    static EnvCheckAgent *instance();
    static void release();

    void showLaunchWizard();
    void showEnvCheck(QWidget *parent);
    void setAutoFinish(bool on);

signals:
    void signalShowMainWindow();

private:
    EnvCheckAgent();
    bool m_autoFinish = true;
};
