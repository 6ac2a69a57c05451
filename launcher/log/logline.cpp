/*
 * Builds one log line in a caller-owned buffer: bracketed prefix, body, closing newline.
 * formatLogLine checks the free space first, then has writePrefix lay down the fields, with source
 * path and signature shortened by the two name helpers, and copies the body behind them. Both
 * append helpers cut to the space left, so the length stays within the capacity. The state kept
 * between calls is a refusal counter and the cached zone offset.
 */
#include "logline.h"

#include "logclock.h"

#include <algorithm>
#include <atomic>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

constexpr size_t kMinFreeSpace = 5 * 1024;
constexpr size_t kBodyReserve = 130;
constexpr size_t kMaxBody = 0xFFFF;
constexpr size_t kMaxPrefix = 1024;
constexpr size_t kMaxFunctionName = 127;

const char *levelLetter(int level)
{
    // Indexed by the level itself, so the order must follow the LogKit levels.
    static const char *const letters[] = { "V", "D", "I", "W", "E", "F" };
    return level >= LogKit::Verbose && level <= LogKit::Fatal ? letters[level] : "N";
}

// The zone's standard offset from UTC in hours, without daylight saving; read once, the
// zone does not change while the process runs.
double standardZoneHours()
{
    // `timezone` counts seconds west of UTC, hence the sign change: -28800 gives 8.0, printed as
    // "+8.0".
    static const double hours = [] {
        tzset();
        // Zero east of UTC prints as "+0.0", not "-0.0".
        return timezone == 0 ? 0.0 : -static_cast<double>(timezone) / 3600.0;
    }();
    return hours;
}

void appendText(LogTextBuffer &buffer, const char *text, size_t length)
{
    length = std::min(length, buffer.freeSpace());
    std::memcpy(buffer.data + buffer.length, text, length);
    buffer.length += length;
}

void appendFormatted(LogTextBuffer &buffer, size_t limit, const char *format, ...)
    __attribute__((format(printf, 3, 4)));

// snprintf into the free space (at most `limit` bytes including the terminator); the
// terminator is not counted.
void appendFormatted(LogTextBuffer &buffer, size_t limit, const char *format, ...)
{
    const size_t room = std::min(limit, buffer.freeSpace());
    if (room == 0)
        return;
    va_list args;
    va_start(args, format);
    const int written = std::vsnprintf(buffer.data + buffer.length, room, format, args);
    va_end(args);
    // vsnprintf returns the uncut length: with a room of 1024, a 2000-byte result adds only the
    // 1023 bytes stored.
    if (written > 0)
        buffer.length += std::min(static_cast<size_t>(written), room - 1);
}

void writePrefix(const LogKit::LineInfo &info, bool bodyMissing, LogTextBuffer &buffer)
{
    char time[64] = "";
    if (info.timeSeconds >= 0) {
        const std::tm local = LogClock::localTime(info.timeSeconds);
        std::snprintf(time, sizeof time, "%d-%02d-%02d %+.1f %02d:%02d:%02d.%.3d",
                      local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, standardZoneHours(),
                      local.tm_hour, local.tm_min, local.tm_sec,
                      static_cast<int>(info.timeMicroseconds / 1000));
    }
    char function[kMaxFunctionName + 1] = "";
    if (info.functionName)
        extractFunctionName(info.functionName, function);
    appendFormatted(buffer, kMaxPrefix, "[%s][%s][%" PRId64 ", %" PRId64 "%s][%s][%s, %s, %d][",
                    bodyMissing ? "F" : levelLetter(info.level), time, info.pid, info.tid,
                    info.tid == info.mainTid ? "*" : "", info.tag ? info.tag : "",
                    info.fileName ? sourceFileName(info.fileName) : "", function, info.line);
}

} // namespace

const char *sourceFileName(const char *path)
{
    // A backslash wins over a slash: "a/b\c.cpp" gives "c.cpp". The result points into `path`.
    const char *separator = std::strrchr(path, '\\');
    if (!separator)
        separator = std::strrchr(path, '/');
    // A path that ends with its separator names no file: show it whole.
    return separator && separator[1] ? separator + 1 : path;
}

size_t extractFunctionName(const char *signature, char *out)
{
    const size_t length = std::strlen(signature);
    size_t start = 0;
    long end = -1;
    bool parenthesisSeen = false;
    // In "void A::run(int x)" start moves to 5, then 8, and the parenthesis sets end to 11, giving
    // "run"; the space behind the parenthesis no longer moves start.
    for (size_t i = 0; i < length; ++i) {
        const char c = signature[i];
        if (c == ' ' && !parenthesisSeen) {
            start = i + 1;
        } else if (c == ':' && signature[i + 1] == ':') {
            start = i + 2;
            ++i;
        } else if (c == '(') {
            end = static_cast<long>(i);
            parenthesisSeen = true;
        } else if (c == ':' || c == ']') {
            // A lone colon ends an Objective-C selector: "-[Foo bar:baz:]" gives "bar".
            end = static_cast<long>(i);
            break;
        }
    }
    const char *from = signature;
    size_t count = length;
    // Names shorter than two characters, or no end mark at all, fall back to the whole signature.
    if (end >= 0 && end - static_cast<long>(start) >= 2) {
        from = signature + start;
        count = static_cast<size_t>(end) - start;
    }
    count = std::min(count, kMaxFunctionName);
    std::memcpy(out, from, count);
    out[count] = '\0';
    return count;
}

void formatLogLine(const LogKit::LineInfo *info, const char *body, LogTextBuffer &buffer)
{
    static std::atomic<int> refusals { 0 };
    if (buffer.freeSpace() <= kMinFreeSpace) {
        // Counted across all threads, even when too little room is left for the complaint.
        const int count = ++refusals;
        if (buffer.freeSpace() >= 128) {
            appendFormatted(buffer, buffer.freeSpace(), "[F]log_size <= 5*1024, err(%d, %d)\n",
                            count, body ? static_cast<int>(strnlen(body, 1024 * 1024)) : 0);
        }
        return;
    }

    const bool bodyMissing = body == nullptr;
    if (info)
        writePrefix(*info, bodyMissing, buffer);
    if (bodyMissing)
        body = "error!! NULL==_logbody";

    // At least 5121 bytes were free and the prefix takes at most 1023, so 4098 or more remain and
    // the body gets at least 3968.
    const size_t room = buffer.freeSpace() > kBodyReserve ? buffer.freeSpace() - kBodyReserve : 0;
    appendText(buffer, body, strnlen(body, std::min(kMaxBody, room)));

    // The length test keeps an empty body without `info` from reading before the start of an empty
    // buffer.
    if (buffer.length == 0 || buffer.data[buffer.length - 1] != '\n')
        appendText(buffer, "\n", 1);
}
