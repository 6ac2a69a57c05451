#include "enginecore/systemtimetracker.h"

#include <QDateTime>
#include <QTimer>
#include <time.h>

namespace {

// CLOCK_BOOTTIME keeps counting while the machine sleeps, so waking from a suspend is no
// clock change; CLOCK_MONOTONIC would stand still meanwhile.
qint64 bootTimeMs()
{
    timespec now {};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

} // namespace

SystemTimeTracker::SystemTimeTracker(QObject *parent)
    : SystemTimeTracker(Clock { &QDateTime::currentMSecsSinceEpoch, &bootTimeMs }, parent)
{
}

SystemTimeTracker::SystemTimeTracker(Clock clock, QObject *parent)
    : QObject(parent)
    , m_clock(std::move(clock))
{
}

void SystemTimeTracker::onStart()
{
    takeReference();
    m_started = true;
    if (!m_timer) {
        // Created here, on the thread the tracker runs on.
        m_timer = new QTimer(this);
        connect(m_timer, &QTimer::timeout, this, &SystemTimeTracker::check);
    }
    m_timer->start(kIntervalMs);
}

void SystemTimeTracker::check()
{
    if (!m_started) {
        takeReference();
        m_started = true;
        return;
    }
    const qint64 offset = m_clock.wallMs() - m_clock.steadyMs();
    if (qAbs(offset - m_offset) <= kToleranceMs)
        return;
    m_offset = offset;
    emit systemTimeChanged();
}

void SystemTimeTracker::takeReference()
{
    m_offset = m_clock.wallMs() - m_clock.steadyMs();
}
