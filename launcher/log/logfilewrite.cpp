/*
 * Routes log bytes through an atomic function pointer, with std::fwrite as the fallback.
 */
#include "logfilewrite.h"

#include <atomic>

namespace {

std::atomic<LogFileWriteFunction> g_write { nullptr };

} // namespace

void setLogFileWriteFunction(LogFileWriteFunction function)
{
    g_write.store(function, std::memory_order_release);
}

size_t logFileWrite(const void *data, size_t length, FILE *file)
{
    // A single load serves both test and call, so a concurrent reset to null cannot come between.
    const LogFileWriteFunction write = g_write.load(std::memory_order_acquire);
    return write ? write(data, length, file) : std::fwrite(data, 1, length, file);
}
