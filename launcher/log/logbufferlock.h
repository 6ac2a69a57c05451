#pragma once
// An advisory lock on a buffer file. The live writer holds the one on its own buffer file
// for its whole life; a start holds the one on a dead process's buffer file while it writes
// the file out into its log file and deletes it. A start that finds the lock held, or the
// file gone or replaced by the time it holds the lock, leaves the file alone. Never waits.

#include <string>

class LogBufferLock
{
public:
    enum class Mode {
        Existing, // the file must exist
        Create, // the file is made (owner-only) when it does not exist or is a link
    };

    explicit LogBufferLock(const std::string &path, Mode mode = Mode::Existing);
    ~LogBufferLock();
    LogBufferLock(const LogBufferLock &) = delete;
    LogBufferLock &operator=(const LogBufferLock &) = delete;

    // True when this object holds the lock on the file that `path` still names.
    bool held() const { return m_fd >= 0; }
    // The locked file, open for reading and writing (for reading only when an existing file
    // cannot be written); -1 when not held. Owned by this object.
    int fd() const { return m_fd; }

private:
    int m_fd = -1;
};
