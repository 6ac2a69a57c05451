#include "logkit.h"

#include <sys/syscall.h>
#include <unistd.h>

namespace LogKit {

int64_t processId()
{
    return getpid();
}

int64_t threadId()
{
    // The kernel's thread id, asked once per thread: it is read for every line.
    thread_local const int64_t tid = syscall(SYS_gettid);
    return tid;
}

int64_t mainThreadId()
{
    // The thread that started the process carries the process id.
    return getpid();
}

} // namespace LogKit
