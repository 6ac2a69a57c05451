#pragma once
// Relay of the settings window's pool jobs: they emit here from the pool, receivers on the
// GUI thread get the signals queued. One instance for the process, made on first use (from
// the GUI thread, when the settings window is built) and destroyed at exit.

#include <QObject>

class HandleSignals : public QObject
{
    Q_OBJECT

public:
    static HandleSignals *instance();

signals:
    void clearCacheFinish();
    void calculateCacheSizeFinish(qulonglong size);

private:
    HandleSignals() = default;
};
