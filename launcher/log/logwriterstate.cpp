#include "logwriterstate.h"

#include "logspinpause.h"

LogWriterState &logWriterState()
{
    static LogWriterState state;
    return state;
}

BufferLock::BufferLock(LogWriterState &state)
    : m_state(state)
{
    // Callers take no new turn while this waits, so the holder is done within a few lines.
    // Spinning through that wait instead of sleeping on the mutex keeps the wake-up of a
    // sleeping thread (milliseconds on a busy machine) out of every caller's way.
    ++m_state.priorityWaiters;
    const auto spinUntil = std::chrono::steady_clock::now() + kLogSpinLimit;
    for (int spin = 0; !m_state.bufferMutex.try_lock(); ++spin) {
        if ((spin & 63) == 63 && std::chrono::steady_clock::now() > spinUntil) {
            m_state.bufferMutex.lock();
            break;
        }
        logSpinPause();
    }
    --m_state.priorityWaiters;
}

BufferLock::~BufferLock()
{
    m_state.bufferMutex.unlock();
}

void notifyLogWriter()
{
    LogWriterState &state = logWriterState();
    {
        boost::lock_guard<boost::mutex> lock(state.wakeMutex);
        state.wakePending = true;
    }
    state.wakeCondition.notify_all();
}

void requestLogWriterPass()
{
    LogWriterState &state = logWriterState();
    state.passRequested.store(true);
    if (state.writerDormant.load())
        notifyLogWriter();
}
