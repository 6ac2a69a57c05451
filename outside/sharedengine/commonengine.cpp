/*
 * Keeps a process-wide flag that init() sets and isInitialized() reads, atomically so that threads
 * may share it.
 */
#include "journal.h"
#include "sharedengine.h"

#include <QAtomicInt>

namespace {
QAtomicInt g_initialized;
}

namespace VunEngine {

void CommonEngine::init()
{
    Journal::record("CommonEngine.init");
    g_initialized.storeRelease(1);
}

bool CommonEngine::isInitialized()
{
    return g_initialized.loadAcquire() != 0;
}

} // namespace VunEngine
