/*
 * Keeps the process-wide log hook in an atomic pointer, so threads can set and read it without a
 * lock.
 */
#include "journal.h"
#include "logkit.h"

#include <atomic>

namespace LogKit {

namespace {
std::atomic<Appender> g_appender { nullptr };
}

void setAppender(Appender hook)
{
    g_appender.store(hook, std::memory_order_release);
    Journal::record(QStringLiteral("logkit.setAppender"), { hook != nullptr });
}

Appender appender()
{
    return g_appender.load(std::memory_order_acquire);
}

} // namespace LogKit
