#pragma once
// Runs one function on a thread of its own, started by the constructor. The destructor waits
// for the function to end, so that nothing it uses is destroyed under it: an object built
// after the application object is gone again before it. Not copyable.

#include <functional>
#include <thread>

class BackgroundTask
{
public:
    explicit BackgroundTask(std::function<void()> work);
    ~BackgroundTask();

    BackgroundTask(const BackgroundTask &) = delete;
    BackgroundTask &operator=(const BackgroundTask &) = delete;

private:
    std::thread thread;
};
