#include "logfiles.h"

#include "logbufferlock.h"
#include "logclock.h"
#include "logwriterstate.h"

#include <algorithm>
#include <boost/filesystem.hpp>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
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
    // The current name must never be missing: a buffer file is written only into the one log
    // file that bears its process's name, so a process killed between moving the file aside
    // and making the new one would leave its pending lines with nowhere to go. The new empty
    // file is made under the candidate's name and the two are swapped in one step.
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
        ::close(fd);
        if (::renameat2(AT_FDCWD, candidate.c_str(), AT_FDCWD, name.c_str(), RENAME_EXCHANGE) == 0)
            return;
        ::unlink(candidate.c_str());
    }
    // A file system that cannot swap names: moved aside as it stands.
    fs::rename(name, candidate, error);
}

// Where a block of a buffer file stands in its log file.
enum class Presence { Absent, Whole, Cut };

bool readAt(const std::string &path, uint64_t offset, size_t length, std::string &out)
{
    out.clear();
    FILE *file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    out.resize(length);
    const bool seeked = fseeko(file, off_t(offset), SEEK_SET) == 0;
    out.resize(seeked ? std::fread(&out[0], 1, length, file) : 0);
    std::fclose(file);
    return seeked;
}

// `bytes` are the first bytes of `block` as a write put them into the file; the end hour
// (header byte 4) may differ, since taking an unfinished block out sets it again.
bool isPrefixOf(const std::string &bytes, const BufferedBlock &block)
{
    constexpr size_t kEndHour = 4;
    if (bytes.size() > block.length)
        return false;
    const uint8_t *file = reinterpret_cast<const uint8_t *>(bytes.data());
    if (bytes.size() <= kEndHour)
        return std::memcmp(file, block.data, bytes.size()) == 0;
    return std::memcmp(file, block.data, kEndHour) == 0
        && std::memcmp(file + kEndHour + 1, block.data + kEndHour + 1, bytes.size() - kEndHour - 1)
        == 0;
}

// Whole: the block is in the file already and must not be appended again. Cut: the file
// ends with its beginning from `*cutAt` on, where a killed write stopped.
Presence presenceInLog(const std::string &path, const BufferedBlock &block, uint64_t *cutAt)
{
    boost::system::error_code error;
    const uint64_t size = fs::file_size(path, error);
    if (error)
        return Presence::Absent;
    std::string bytes;
    if (block.writeOffset != kLogWriteNotBegun) {
        if (block.writeOffset >= size
            || !readAt(path, block.writeOffset,
                       size_t(std::min<uint64_t>(size - block.writeOffset, block.length)), bytes)
            || bytes.empty() || !isPrefixOf(bytes, block))
            return Presence::Absent;
        if (bytes.size() == block.length)
            return Presence::Whole;
        *cutAt = block.writeOffset;
        return Presence::Cut;
    }
    // No record of a write: the block of an earlier build's buffer, which stayed there until
    // its write had returned, may end the file whole or cut. Its header, with the buffer's
    // own random key, shows where it begins.
    const size_t window = size_t(std::min<uint64_t>(size, block.length));
    if (!readAt(path, size - window, window, bytes) || bytes.size() != window)
        return Presence::Absent;
    if (window == block.length && isPrefixOf(bytes, block))
        return Presence::Whole;
    constexpr size_t kKeyAt = offsetof(LogBlockHeader, publicKey);
    const char *key = reinterpret_cast<const char *>(block.data) + kKeyAt;
    for (size_t from = kKeyAt; from < bytes.size();) {
        const void *found
            = memmem(bytes.data() + from, bytes.size() - from, key, LogCrypt::kPublicKeyLength);
        if (!found)
            break;
        const size_t at = size_t(static_cast<const char *>(found) - bytes.data()) - kKeyAt;
        if (isPrefixOf(bytes.substr(at), block)) {
            *cutAt = size - window + at;
            return Presence::Cut;
        }
        from = at + kKeyAt + 1;
    }
    return Presence::Absent;
}

// What a recovery writes: the blocks of `slots` (bits of BufferedBlock::slot), after cutting
// the log file back to `from`.
struct RecoveryPlan
{
    uint64_t from = 0;
    uint32_t slots = 0;
    bool done = false; // a killed recovery wrote all of it
    bool resumed = false; // taken from the journal of a killed recovery
};

// The blocks not yet in the log file whole, and where the file is cut back to: the start of
// a block cut short by a kill, else the file's end.
RecoveryPlan planRecovery(const std::string &logPath, const std::vector<BufferedBlock> &blocks)
{
    RecoveryPlan plan;
    boost::system::error_code error;
    const uint64_t size = fs::file_size(logPath, error);
    plan.from = error ? 0 : size;
    for (const BufferedBlock &block : blocks) {
        uint64_t at = 0;
        // A dropped block's note is written in its place, like a block not written yet.
        if (block.fault) {
            plan.slots |= 1u << block.slot;
            continue;
        }
        switch (presenceInLog(logPath, block, &at)) {
        case Presence::Whole:
            break;
        case Presence::Cut:
            plan.from = std::min(plan.from, at);
            plan.slots |= 1u << block.slot;
            break;
        case Presence::Absent:
            plan.slots |= 1u << block.slot;
            break;
        }
    }
    return plan;
}

// Whether the log file from `from` on holds only what a start killed while it wrote out
// `blocks` can have left there: the beginning of a block whose write the dead process's kill
// cut short (not cut back yet), or the write-out's control blocks (marks, notes) and the
// blocks themselves, the last of them perhaps cut. A journal that says otherwise is damage:
// cutting back to it would destroy blocks the dead process had written.
bool journalFitsLog(const std::string &logPath, uint64_t from,
                    const std::vector<BufferedBlock> &blocks)
{
    boost::system::error_code error;
    const uint64_t size = fs::file_size(logPath, error);
    if (error || from >= size)
        return true; // nothing would be cut
    constexpr size_t kFrame = LogCrypt::kHeaderLength + LogCrypt::kTailLength;
    uint64_t room = 3 * (kFrame + kLogControlTextSize);
    for (const BufferedBlock &block : blocks)
        room += kFrame + kLogControlTextSize + block.length;
    std::string bytes;
    if (size - from > room || !readAt(logPath, from, size_t(size - from), bytes)
        || bytes.size() != size - from)
        return false;
    for (size_t at = 0; at < bytes.size();) {
        const std::string rest = bytes.substr(at);
        size_t length = 0;
        for (const BufferedBlock &block : blocks) {
            if (!block.fault && isPrefixOf(rest.substr(0, block.length), block)) {
                length = block.length;
                break;
            }
        }
        const uint8_t *const header = reinterpret_cast<const uint8_t *>(rest.data());
        if (length == 0) {
            // A control block: magic 6 or 8, sequence 0, a text of at most a control text.
            if ((header[0] != 6 && header[0] != 8) || (rest.size() > 1 && header[1] != 0)
                || (rest.size() > 2 && header[2] != 0))
                return false;
            if (rest.size() < 9)
                return true;
            if (LogCrypt::dataLength(header) > kLogControlTextSize)
                return false;
            length = kFrame + LogCrypt::dataLength(header);
            if (rest.size() >= length && header[length - 1] != 0)
                return false;
        }
        at += length;
    }
    return true;
}

// The dead process's log file opened for appending (made, as "ab" makes it, when it went
// meanwhile); null when it cannot be opened or is no regular file of its own: a link is not
// followed, so that a recovery writes and cuts back only a file in the log folder.
FILE *openRecoveredLog(const std::string &logPath)
{
    const int fd = ::open(
        logPath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0)
        return nullptr;
    struct stat status
    {
    };
    FILE *file
        = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) ? ::fdopen(fd, "ab") : nullptr;
    if (!file)
        ::close(fd);
    return file;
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

bool isRecoveryJournal(uint32_t recovery)
{
    return (recovery & ~(kLogRecoveryDone | kLogRecoverySlots)) == kLogRecoveryMagic;
}

void beginRecoveryJournal(LogWriteRecord *record, uint64_t from, uint32_t slots)
{
    record->recoveryOffset = from;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    record->recovery = kLogRecoveryMagic | slots;
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

bool writeBlocksBetweenMarks(const std::vector<BufferedBlock> &blocks, uint32_t slots,
                             const std::string &mark, LogWriteRecord *record)
{
    if (!writeTipLine("~~~~~ begin of mmap ~~~~~\n"))
        return false;
    for (const BufferedBlock &block : blocks) {
        if (!(slots & (1u << block.slot)))
            continue;
        if (block.fault ? !writeTipLine("%s", droppedBlockNote(block).c_str())
                        : !writeLogData(block.data, block.length))
            return false;
    }
    if (!writeTipLine("~~~~~ end of mmap ~~~~~%s\n", mark.c_str()))
        return false;
    if (record) {
        std::atomic_signal_fence(std::memory_order_seq_cst);
        record->recovery |= kLogRecoveryDone;
        std::atomic_signal_fence(std::memory_order_seq_cst);
    }
    return true;
}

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

bool writeOwnLeftover(int fd, bool compress, const std::string &folder, const std::string &prefix,
                      const char *publicKey, const std::string &mark)
{
    LogWriterState &state = logWriterState();
    size_t size = readableBufferSize(fd);
    // An earlier build's single region gets the write record, so that the write-out is
    // journaled as a dead process's recovery is.
    if (size == kLogBufferSize && sizeBufferFile(fd, kLogBufferSize, kLogBufferFileSize))
        size = kLogBufferFileSize;
    boost::iostreams::mapped_file mapping;
    if (size == 0 || !mapBufferFile(mapping, state.bufferFilePath, size))
        return false;
    uint8_t *const memory = reinterpret_cast<uint8_t *>(mapping.data());
    const std::vector<BufferedBlock> blocks = bufferedBlocks(memory, size, compress, publicKey);
    LogWriteRecord *const record = size >= kLogBufferFileSize ? writeRecord(memory) : nullptr;
    // Marked done: a start killed after writing these blocks out, before it cleared them.
    const bool written = record && isRecoveryJournal(record->recovery)
        && (record->recovery & kLogRecoveryDone) != 0;
    uint32_t slots = 0;
    for (const BufferedBlock &block : blocks)
        slots |= 1u << block.slot;
    if (slots == 0 || written) {
        closeBufferFile(mapping);
        return false;
    }

    // The blocks stay in the buffer file until the journal says they are in the log file: a
    // process killed on the way leaves them, with the journal, to the next start, which finds
    // this process's log file (made before the journal) and writes them there once.
    std::unique_ptr<uint8_t[]> controlMemory(new uint8_t[kLogBufferSize]());
    {
        BufferLock lock(state);
        state.buffer.reset(
            new LogBlockBuffer(controlMemory.get(), kLogBufferSize, compress, publicKey));
    }
    bool opened = false;
    off_t from = -1;
    {
        boost::lock_guard<boost::mutex> lock(state.fileMutex);
        state.logFolder = folder;
        state.namePrefix = prefix;
        state.closed = true;
        state.mode = 1; // the file stays open between the blocks
        opened = openLogFile(folder);
        if (opened && std::fseek(state.logFile, 0, SEEK_END) == 0)
            from = ftello(state.logFile);
    }
    bool kept = false;
    if (opened && from >= 0) {
        if (record)
            beginRecoveryJournal(record, uint64_t(from), slots);
        kept = !writeBlocksBetweenMarks(blocks, slots, mark, record) && record;
    }
    {
        boost::lock_guard<boost::mutex> lock(state.fileMutex);
        closeLogFile();
    }
    {
        BufferLock lock(state);
        state.buffer.reset();
    }
    closeBufferFile(mapping);
    return kept;
}

void recoverLogBuffer(bool compress, const std::string &folder, const std::string &prefix,
                      const std::string &logFileName, const char *publicKey, int64_t pid)
{
    LogWriterState &state = logWriterState();
    boost::lock_guard<boost::mutex> control(state.controlMutex);
    const std::string bufferPath = folder + "/" + prefix + "_" + std::to_string(pid) + ".mmap2";
    // Held until the buffer file is deleted: a second start at the same time leaves it alone.
    const LogBufferLock bufferLock(bufferPath);
    if (!bufferLock.held())
        return;

    // The blocks stay in the buffer file until they are in the log file: a start that dies
    // here leaves them to the next one. The control blocks are made over memory of their own,
    // so that the buffer memory holds what the next start would find.
    std::vector<BufferedBlock> blocks;
    LogWriteRecord *record = nullptr;
    std::unique_ptr<uint8_t[]> controlMemory(new uint8_t[kLogBufferSize]());
    {
        BufferLock lock(state);
        size_t size = readableBufferSize(bufferLock.fd());
        // An earlier build's single region gets this layout's second region and write record,
        // so that its recovery is journaled too.
        if (size == kLogBufferSize
            && sizeBufferFile(bufferLock.fd(), kLogBufferSize, kLogBufferFileSize))
            size = kLogBufferFileSize;
        size = acquireBufferMemory(state, bufferPath, size);
        blocks = bufferedBlocks(state.memory, size, compress, publicKey);
        if (state.useMmap && size >= kLogBufferFileSize)
            record = writeRecord(state.memory);
        state.buffer.reset(
            new LogBlockBuffer(controlMemory.get(), kLogBufferSize, compress, publicKey));
    }
    {
        boost::lock_guard<boost::mutex> lock(state.fileMutex);
        state.logFolder = folder;
        state.namePrefix = prefix;
        state.closed = true;
        state.mode = 1;
    }
    notifyLogWriter();

    const std::string logPath = folder + "/" + logFileName;
    // A journal marked done cuts nothing; one still running only where it fits the log.
    const bool resume = record && isRecoveryJournal(record->recovery)
        && ((record->recovery & kLogRecoveryDone) != 0
            || journalFitsLog(logPath, record->recoveryOffset, blocks));
    const RecoveryPlan plan = resume
        ? RecoveryPlan { record->recoveryOffset, record->recovery & kLogRecoverySlots,
                         (record->recovery & kLogRecoveryDone) != 0, true }
        : planRecovery(logPath, blocks);

    FILE *file = plan.slots && !plan.done ? openRecoveredLog(logPath) : nullptr;
    bool kept = false; // the journaled write-out failed: the blocks stay for a later start
    if (file) {
        std::setvbuf(file, nullptr, _IONBF, 0);
        if (record && !plan.resumed)
            beginRecoveryJournal(record, plan.from, plan.slots);
        // Back to where the recovery began: the start of a block whose write a kill cut short,
        // or whatever a killed recovery had written. A log file that cannot be cut gets
        // nothing: lines lost rather than written twice.
        boost::system::error_code error;
        const uint64_t size = fs::file_size(logPath, error);
        const bool cut
            = !error && (size <= plan.from || ::ftruncate(fileno(file), off_t(plan.from)) == 0);
        if (cut) {
            {
                boost::lock_guard<boost::mutex> lock(state.fileMutex);
                state.logFile = file;
            }
            kept = !writeBlocksBetweenMarks(blocks, plan.slots, makeMarkInfo(), record) && record;
        } else {
            std::fclose(file);
        }
    }
    {
        BufferLock lock(state);
        releaseBufferMemory(state, !kept);
    }
    {
        boost::lock_guard<boost::mutex> lock(state.fileMutex);
        closeLogFile();
    }
    // A full disk: the next start resumes the journal, once there is room.
    if (!kept)
        ::unlink(bufferPath.c_str());
}
