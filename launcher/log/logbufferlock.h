#pragma once
// An advisory lock on a buffer file, held while a start writes the file out into its log
// file and deletes it. A second start that finds the lock held, or the file gone or replaced
// by the time it holds the lock, leaves the file to the first one. Never waits.

#include <string>

class LogBufferLock
{
public:
    explicit LogBufferLock(const std::string &path);
    ~LogBufferLock();
    LogBufferLock(const LogBufferLock &) = delete;
    LogBufferLock &operator=(const LogBufferLock &) = delete;

    // True when this object holds the lock on the file that `path` still names.
    bool held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};
