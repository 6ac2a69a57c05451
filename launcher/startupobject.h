#pragma once
// Loads the plug-ins once the event loop runs (main starts delayedInit from a zero-time
// timer) and ends the loop when the core plug-in cannot be started. Built on main's stack.

#include <QObject>

class StartupObject : public QObject
{
    Q_OBJECT

public slots:
    void delayedInit();
};
