/*
 * Holds the lowest level that is still logged, Info at the start; a line passes at that level or
 * above.
 */
#include "journal.h"
#include "logkit.h"

#include <atomic>

namespace LogKit {

namespace {
std::atomic<int> g_level { Info };
}

void setLogLevel(int level)
{
    g_level.store(level, std::memory_order_relaxed);
    Journal::record(QStringLiteral("logkit.setLogLevel"), { level });
}

int logLevel()
{
    return g_level.load(std::memory_order_relaxed);
}

bool isLogLevelEnabled(int level)
{
    return level >= logLevel();
}

} // namespace LogKit
