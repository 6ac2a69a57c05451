/*
 * Captures where a log line comes from, then stamps it with time, process and thread ids and
 * passes it to the hook.
 */
#include "logkit.h"

#include <sys/time.h>

namespace LogKit {

XLogger::XLogger(int level, const char *tag, const char *fileName, const char *functionName,
                 int line)
{
    m_info.level = level;
    m_info.tag = tag;
    m_info.fileName = fileName;
    m_info.functionName = functionName;
    m_info.line = line;
}

void XLogger::write(const char *text) const
{
    // Read once, so the pointer tested is the one called even if another thread changes the hook
    // meanwhile.
    const Appender hook = appender();
    if (!hook || !isLogLevelEnabled(m_info.level))
        return;
    LineInfo info = m_info;
    timeval now {};
    gettimeofday(&now, nullptr);
    info.timeSeconds = now.tv_sec;
    info.timeMicroseconds = static_cast<int32_t>(now.tv_usec);
    info.pid = processId();
    info.tid = threadId();
    info.mainTid = mainThreadId();
    hook(&info, text);
}

} // namespace LogKit
