#include "backgroundtask.h"

#include <utility>

BackgroundTask::BackgroundTask(std::function<void()> work)
    : thread(std::move(work))
{
}

BackgroundTask::~BackgroundTask()
{
    thread.join();
}
