/*
 * Keeps the latest network delay and frame loss texts for the whole process, with one mutex
 * guarding both so that threads may write and read them.
 */
#include "commandhub.h"
#include "journal.h"

#include <QMutex>
#include <QMutexLocker>

namespace {

struct Results
{
    QMutex mutex;
    QString delay;
    QString loss;
};

Results &results()
{
    static Results r;
    return r;
}

} // namespace

void SystemTestingResult::writeNetworkDelay(const QString &text)
{
    Journal::record("SystemTestingResult.writeNetworkDelay", { text });
    QMutexLocker locker(&results().mutex);
    results().delay = text;
}

void SystemTestingResult::writeFrameLossRate(const QString &text)
{
    Journal::record("SystemTestingResult.writeFrameLossRate", { text });
    QMutexLocker locker(&results().mutex);
    results().loss = text;
}

void SystemTestingResult::postSystemInfo()
{
    // Held across both reads, so no write can come between the two values journalled.
    QMutexLocker locker(&results().mutex);
    Journal::record("SystemTestingResult.postSystemInfo", { results().delay, results().loss });
}

QString SystemTestingResult::networkDelay()
{
    QMutexLocker locker(&results().mutex);
    // The returned copy is made before the lock is released.
    return results().delay;
}

QString SystemTestingResult::frameLossRate()
{
    QMutexLocker locker(&results().mutex);
    return results().loss;
}
