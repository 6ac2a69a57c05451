#pragma once
// The process-wide state of the log writer and the helpers that the appender, the file side
// and the buffer recovery share. Internal to the writer.

#include "logblockbuffer.h"

#include <atomic>
#include <boost/iostreams/device/mapped_file.hpp>
#include <boost/thread/condition_variable.hpp>
#include <boost/thread/mutex.hpp>
#include <boost/thread/thread.hpp>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

constexpr size_t kLogBufferSize = 150 * 1024;
constexpr size_t kLogOverflowThreshold = kLogBufferSize * 4 / 5;
constexpr size_t kLogWakeThreshold = kLogBufferSize / 3;
constexpr size_t kLogControlTextSize = 4096;
constexpr size_t kLogMarkSize = 512;
constexpr int kLogWriterWaitMs = 15 * 60 * 1000;
constexpr int64_t kLogMaxAgeSeconds = 20 * 24 * 60 * 60;

// A formatted line waiting for the buffer; lives on its caller's stack until `done`.
struct PendingLogLine
{
    const char *data = nullptr;
    size_t length = 0;
    bool fatal = false;
    PendingLogLine *next = nullptr;
    std::atomic<bool> done { false };
};

struct LogWriterState
{
    std::atomic<bool> closed { true };
    std::atomic<int> mode { 0 };
    std::string logFolder; // guarded by fileMutex
    std::string namePrefix;
    std::string currentLogFileName;
    FILE *logFile = nullptr;
    std::atomic<uint64_t> maxFileSize { 0 };
    std::atomic<bool> consoleEcho { false };
    int rotationCounter = 0;

    // The buffer object and its memory, guarded by bufferMutex.
    std::unique_ptr<LogBlockBuffer> buffer;
    std::unique_ptr<uint8_t[]> heapMemory;
    boost::iostreams::mapped_file mapping;
    bool useMmap = false;
    std::string bufferFilePath;

    boost::thread writerThread;
    boost::mutex wakeMutex;
    boost::condition_variable wakeCondition;
    bool wakePending = false; // guarded by wakeMutex

    boost::mutex bufferMutex;
    std::atomic<PendingLogLine *> pendingLines { nullptr }; // newest first
    std::atomic<int> priorityWaiters { 0 }; // non-appenders waiting for bufferMutex
    boost::mutex fileMutex;
    boost::mutex controlMutex; // open, close and recovery
    bool exitHandlerRegistered = false;
};

LogWriterState &logWriterState();

// Holds bufferMutex for everyone but the appending callers (writer thread, control blocks,
// open, close, recovery): callers that combine their lines step aside while it waits, so a
// steady stream of lines cannot keep it from the buffer.
class BufferLock
{
public:
    explicit BufferLock(LogWriterState &state);
    ~BufferLock();
    BufferLock(const BufferLock &) = delete;
    BufferLock &operator=(const BufferLock &) = delete;

private:
    LogWriterState &m_state;
};

// Wakes the writer thread.
void notifyLogWriter();

// A plain block of the formatted text written straight to the log file.
void writeTipLine(const char *format, ...) __attribute__((format(printf, 1, 2)));
// Writes bytes (whole blocks) to the log file; takes the file mutex.
void writeLogData(const void *data, size_t length);
// "[pid,tid][yyyy-mm-dd +zzzz hh:mm:ss]"
std::string makeMarkInfo();
// Maps the buffer file read-write, creating it with `size` zero bytes; false when it cannot
// be mapped.
bool mapBufferFile(boost::iostreams::mapped_file &mapping, const std::string &path, size_t size);
void closeBufferFile(boost::iostreams::mapped_file &mapping);
// The memory for a buffer object: the mapping when `path` maps, else cleared heap memory.
// Returns the memory; sets `useMmap`.
uint8_t *acquireBufferMemory(LogWriterState &state, const std::string &path);
// Clears (when mapped) and releases the buffer memory and deletes the buffer object.
void releaseBufferMemory(LogWriterState &state);
