#include "logfiles.h"

#include "logclock.h"
#include "logwriterstate.h"

#include <boost/filesystem.hpp>
#include <unistd.h>

namespace fs = boost::filesystem;

namespace {

std::string newLogFileName(const LogWriterState &state, const std::string &folder)
{
    const LogClock::Time now = LogClock::now();
    const std::tm local = LogClock::localTime(now.seconds);
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%d%02d%02d_%02d%02d%02d_%d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(now.microseconds));
    return folder + "/" + state.namePrefix + "_" + stamp + "_" + std::to_string(getpid()) + ".xlog";
}

// Moves the current file aside to the first free "[N]" name; the counter is shared by all
// rotations of the process. A failed rename leaves the file growing until the next block.
void rotateIfNeeded(LogWriterState &state)
{
    const std::string &name = state.currentLogFileName;
    const uint64_t limit = state.maxFileSize;
    boost::system::error_code error;
    const uintmax_t size = fs::file_size(name, error);
    // No limit set means no rotation; a size that cannot be read does not rotate either.
    if (limit == 0 || error || size <= limit)
        return;
    const size_t dot = name.rfind(".xlog");
    if (dot == std::string::npos)
        return;
    std::string candidate;
    do {
        candidate = name.substr(0, dot) + "[" + std::to_string(++state.rotationCounter) + "]"
            + name.substr(dot);
    } while (fs::exists(fs::symlink_status(candidate, error)));
    fs::rename(name, candidate, error);
}

bool isExpired(const fs::path &path, int64_t now)
{
    boost::system::error_code error;
    // Links are not followed: the clean-up never reaches outside the log folder.
    if (!fs::is_regular_file(fs::symlink_status(path, error)))
        return false;
    const std::time_t written = fs::last_write_time(path, error);
    return !error && now - static_cast<int64_t>(written) > kLogMaxAgeSeconds;
}

void deleteExpiredFiles(const fs::path &folder, int64_t now, bool descend)
{
    boost::system::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const fs::path path = it->path();
        boost::system::error_code ignored;
        if (descend && fs::is_directory(fs::symlink_status(path, ignored)))
            deleteExpiredFiles(path, now, false);
        else if (isExpired(path, now))
            fs::remove(path, ignored);
    }
}

} // namespace

bool openLogFile(const std::string &folder)
{
    LogWriterState &state = logWriterState();
    if (folder.empty())
        return false;
    if (state.logFile)
        return true;
    if (state.currentLogFileName.empty())
        state.currentLogFileName = newLogFileName(state, folder);
    else
        rotateIfNeeded(state);
    state.logFile = std::fopen(state.currentLogFileName.c_str(), "ab");
    if (!state.logFile)
        return false;
    // Blocks are written whole; a short write must show at once, not at a later flush.
    std::setvbuf(state.logFile, nullptr, _IONBF, 0);
    return true;
}

void closeLogFile()
{
    LogWriterState &state = logWriterState();
    if (state.logFile) {
        std::fclose(state.logFile);
        state.logFile = nullptr;
    }
}

void deleteExpiredLogs(const std::string &folder)
{
    boost::system::error_code error;
    if (!fs::is_directory(folder, error))
        return;
    deleteExpiredFiles(folder, LogClock::now().seconds, true);
}

void recoverLogBuffer(bool compress, const std::string &folder, const std::string &prefix,
                      const std::string &logFileName, const char *publicKey, int64_t pid)
{
    LogWriterState &state = logWriterState();
    boost::lock_guard<boost::mutex> control(state.controlMutex);
    const std::string bufferPath = folder + "/" + prefix + "_" + std::to_string(pid) + ".mmap2";

    std::string content;
    {
        BufferLock lock(state);
        uint8_t *memory = acquireBufferMemory(state, bufferPath);
        state.buffer.reset(new LogBlockBuffer(memory, kLogBufferSize, compress, publicKey));
        // The block stays in the buffer file until it is in the log file: a start that dies
        // here leaves it to the next one.
        const LogBlockBuffer::View block = state.buffer->finishBlock();
        content.assign(reinterpret_cast<const char *>(block.data), block.length);
    }
    {
        boost::lock_guard<boost::mutex> lock(state.fileMutex);
        state.logFolder = folder;
        state.namePrefix = prefix;
        state.closed = true;
        state.mode = 1;
    }
    notifyLogWriter();

    FILE *file = std::fopen((folder + "/" + logFileName).c_str(), "ab");
    if (file) {
        std::setvbuf(file, nullptr, _IONBF, 0);
        {
            boost::lock_guard<boost::mutex> lock(state.fileMutex);
            state.logFile = file;
        }
        if (!content.empty()) {
            writeTipLine("~~~~~ begin of mmap ~~~~~\n");
            writeLogData(content.data(), content.size());
            writeTipLine("~~~~~ end of mmap ~~~~~%s\n", makeMarkInfo().c_str());
        }
    }
    {
        BufferLock lock(state);
        releaseBufferMemory(state);
    }
    {
        boost::lock_guard<boost::mutex> lock(state.fileMutex);
        closeLogFile();
    }
    ::unlink(bufferPath.c_str());
}
