/*
 * Reads the time through a replaceable function, or from gettimeofday when none is set, and
 * converts seconds to local time.
 */
#include "logclock.h"

#include <atomic>
#include <sys/time.h>

namespace LogClock {

namespace {

Time systemNow()
{
    timeval tv {};
    gettimeofday(&tv, nullptr);
    return { tv.tv_sec, static_cast<int32_t>(tv.tv_usec) };
}

std::atomic<Source> g_source { nullptr };

} // namespace

void setSource(Source source)
{
    g_source.store(source);
}

Time now()
{
    // Loaded once, so that a setSource(nullptr) on another thread cannot fall between the test and
    // the call.
    const Source source = g_source.load(std::memory_order_relaxed);
    return source ? source() : systemNow();
}

std::tm localTime(int64_t seconds)
{
    const time_t t = static_cast<time_t>(seconds);
    std::tm result {};
    localtime_r(&t, &result);
    return result;
}

int localHour()
{
    return localTime(now().seconds).tm_hour;
}

} // namespace LogClock
