#pragma once
// The log writer's clock: the hours of log blocks, the time stamp of log file names, the
// marks and the age of old files all come from here, so tests can put the writer at any
// moment. The source is process-wide; set it before the writer runs.

#include <cstdint>
#include <ctime>

namespace LogClock {

struct Time
{
    int64_t seconds = 0; // since 1970 (UTC)
    int32_t microseconds = 0;
};

using Source = Time (*)();

// Replaces the system clock; null restores it.
void setSource(Source source);
Time now();

// Local broken-down time of `seconds`.
std::tm localTime(int64_t seconds);
// Local hour (0 to 23) of now().
int localHour();

} // namespace LogClock
