#include "logappender.h"

#include "logclock.h"
#include "logfiles.h"
#include "logfilewrite.h"
#include "logline.h"
#include "logspinpause.h"
#include "logwriterstate.h"

#include <boost/filesystem.hpp>
#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

const char kBuildMark[] = __DATE__ "^^^" __TIME__;

// How long, after a caller let go of the buffer, the others leave it to that caller's next
// line: about what formatting a line takes. Taking turns costs more than this: the new holder
// fetches the level-9 compressor's tables (about 400 KiB) from the old holder's core.
constexpr int64_t kCombinerGraceNs = 5000;

thread_local int t_depth = 0;
thread_local char t_threadMark; // its address tells this thread from others
thread_local std::string t_pendingRecursion;
thread_local bool t_hasPendingRecursion = false;

int64_t elapsedMs(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now()
                                                                 - since)
        .count();
}

int64_t steadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void appendFormattedLine(const char *format, ...) __attribute__((format(printf, 1, 2)));

void appendFormattedLine(const char *format, ...)
{
    char text[kLogControlTextSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    xlogger_appender(nullptr, text);
}

// Writes the block, cutting the file back and appending a note when it is written short, so
// the file never holds a broken block. `makeNote` turns the note's text into a plain block.
// With `record`, the position where the write begins is noted in it first, so that a
// recovery after a kill knows which bytes of the file are the block's.
template<typename NoteMaker>
bool writeFileData(const void *data, size_t length, FILE *file, NoteMaker makeNote,
                   LogWriteRecord *record = nullptr)
{
    std::fseek(file, 0, SEEK_END);
    const off_t position = ftello(file);
    if (record && position >= 0) {
        record->fileOffset = uint64_t(position);
        std::atomic_signal_fence(std::memory_order_seq_cst);
    }
    if (logFileWrite(data, length, file) == length)
        return true;
    const int error = errno;
    char message[64];
    std::snprintf(message, sizeof message, "write file error:%d", error);
    LogKit::consoleOutput(nullptr, message);
    if (position >= 0 && ftruncate(fileno(file), position) != 0) {
        // Nothing more can be done; the note below still tells the reader.
    }
    std::clearerr(file);
    std::fseek(file, 0, SEEK_END);
    char note[64];
    const int noteLength = std::snprintf(note, sizeof note, "\nwrite file error:%d\n", error);
    const std::string block = makeNote(note, static_cast<size_t>(noteLength));
    logFileWrite(block.data(), block.size(), file);
    return false;
}

// A plain block of the note, made with the writer's buffer object (the caller holds no lock).
std::string makeNoteBlock(const char *text, size_t length)
{
    LogWriterState &state = logWriterState();
    std::string block;
    BufferLock lock(state);
    if (state.buffer)
        state.buffer->makePlainBlock(text, length, block);
    return block;
}

// The writer thread's pass. Under the buffer mutex the block is finished and the buffer goes
// on in the other region of the buffer memory, so lines logged during the write neither wait
// for the disk nor mix with the block. The block stays in its region, noted in the write
// record, until its write has returned: a process killed meanwhile leaves it to the next
// start, which also learns from the record whether and where the write began.
// Returns false when the writer has no buffer object any more.
bool writeBufferedBlock(LogWriterState &state)
{
    LogBlockBuffer::View block;
    size_t used = 0;
    int region = 0;
    LogWriteRecord *record = nullptr;
    {
        BufferLock lock(state);
        if (!state.buffer)
            return false;
        if (state.buffer->contentLength() == 0)
            return true;
        region = state.liveRegion;
        block = state.buffer->handOver(bufferRegion(state.memory, 1 - region), &used);
        state.liveRegion = 1 - region;
        record = writeRecord(state.memory);
        if (block.length) {
            record->region = uint32_t(region);
            record->fileOffset = kLogWriteNotBegun;
            record->length = uint32_t(block.length);
            std::atomic_signal_fence(std::memory_order_seq_cst);
            record->magic = kLogWriteRecordMagic;
        }
    }
    boost::lock_guard<boost::mutex> fileLock(state.fileMutex);
    if (block.length && !state.logFolder.empty() && openLogFile(state.logFolder))
        writeFileData(block.data, block.length, state.logFile, makeNoteBlock, record);
    // The block's header goes first: from then on nothing of it can be recovered again.
    uint8_t *const memory = bufferRegion(state.memory, region);
    memory[0] = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    record->magic = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    std::memset(memory, 0, used);
    if (state.mode == LogWriterAsync)
        closeLogFile();
    return true;
}

// What storing lines asks of the writer thread.
enum class LogWake { None, Threshold, Fatal };

LogWake strongerWake(LogWake a, LogWake b)
{
    return int(a) > int(b) ? a : b;
}

// Stores one formatted line in the buffer (the caller holds the buffer mutex).
LogWake storeLine(LogBlockBuffer &buffer, const char *data, size_t length, bool fatal)
{
    char overflow[128];
    if (buffer.contentLength() >= kLogOverflowThreshold) {
        length = static_cast<size_t>(
            std::snprintf(overflow, sizeof overflow,
                          "[F][ sg_buffer_async.Length() >= BUFFER_BLOCK_LENTH*4/5, len: %d\n",
                          static_cast<int>(buffer.contentLength())));
        data = overflow;
    }
    const bool stored = buffer.write(data, length);
    if (fatal)
        return LogWake::Fatal;
    return stored && buffer.contentLength() >= kLogWakeThreshold ? LogWake::Threshold
                                                                 : LogWake::None;
}

// A caller that holds the buffer mutex stores its own line and at most this many lines that
// other callers queued: enough to keep the compressor (whose level-9 tables are far larger
// than a core's cache share) on one thread for a run of lines while several threads log, and
// a small fixed bound on what one caller pays for others. Measured with four threads: 3 gave
// 0.7 of the bare one-thread rate, 7 about 0.9 to 1.0 at a similar p99.9, 31 a p99.9 twice
// as high.
constexpr int kMaxForeignLines = 7;

// Stores the caller's queued line and up to kMaxForeignLines others, in the order of
// arrival, also taking lines queued meanwhile while the bound allows; the caller holds the
// buffer mutex and its line is not done yet. Lines beyond the bound go back to the queue for
// their owners or the next holder. Once a line is marked done its owner returns and its
// memory is gone, so its link is read first.
LogWake storePendingLines(LogWriterState &state, PendingLogLine *own)
{
    LogWake wake = LogWake::None;
    auto store = [&state, &wake](PendingLogLine *current) {
        if (state.buffer)
            wake = strongerWake(
                wake, storeLine(*state.buffer, current->data, current->length, current->fatal));
        current->done.store(true, std::memory_order_release);
    };
    int foreign = 0;
    do {
        PendingLogLine *line = state.pendingLines.exchange(nullptr, std::memory_order_acquire);
        PendingLogLine *ordered = nullptr;
        while (line) {
            PendingLogLine *next = line->next;
            line->next = ordered;
            ordered = line;
            line = next;
        }
        PendingLogLine *restHead = nullptr; // kept lines, newest first again
        PendingLogLine *restTail = nullptr;
        while (ordered) {
            PendingLogLine *current = ordered;
            ordered = current->next;
            if (current == own) {
                store(current);
            } else if (foreign < kMaxForeignLines) {
                ++foreign;
                store(current);
            } else {
                current->next = restHead;
                restHead = current;
                if (!restTail)
                    restTail = current;
            }
        }
        if (restHead) {
            restTail->next = state.pendingLines.load(std::memory_order_relaxed);
            while (!state.pendingLines.compare_exchange_weak(
                restTail->next, restHead, std::memory_order_release, std::memory_order_relaxed)) { }
            break;
        }
        // Lines queued meanwhile are stored too while the bound allows and no one else waits
        // for the buffer: the compressor stays with this thread for the run.
    } while (foreign < kMaxForeignLines && state.priorityWaiters.load() == 0
             && state.pendingLines.load(std::memory_order_relaxed));
    return wake;
}

// The caller formats its line on its own thread and queues it; whichever caller holds the
// buffer mutex stores its own line and a few queued ones in one go (storePendingLines). A
// line is in the buffer before its call returns. Waiting callers spin about as long as a few
// lines take, then sleep on the mutex.
void appendLineAsync(const LogKit::LineInfo *info, const char *text)
{
    char line[kLogLineBufferSize];
    LogTextBuffer formatted { line, sizeof line, 0 };
    formatLogLine(info, text, formatted);

    LogWriterState &state = logWriterState();
    PendingLogLine pending;
    pending.data = line;
    pending.length = formatted.length;
    pending.fatal = info && info->level == LogKit::Fatal;
    pending.next = state.pendingLines.load(std::memory_order_relaxed);
    while (!state.pendingLines.compare_exchange_weak(
        pending.next, &pending, std::memory_order_release, std::memory_order_relaxed)) { }

    LogWake wake = LogWake::None;
    // Spinning for a while costs less than the wake-up of a thread asleep on the mutex, which
    // takes milliseconds on a busy machine; the holder is done within a few lines.
    const void *const self = &t_threadMark;
    std::chrono::steady_clock::time_point spinUntil;
    bool sleep = false;
    for (int spin = 0; !pending.done.load(std::memory_order_acquire); ++spin) {
        if ((spin & 63) == 63) {
            const auto now = std::chrono::steady_clock::now();
            if (spin == 63)
                spinUntil = now + kLogSpinLimit;
            else
                sleep = now > spinUntil;
        }
        bool locked = false;
        if (sleep) {
            state.bufferMutex.lock();
            locked = true;
        } else if (state.priorityWaiters.load() == 0) {
            // Read before trying the mutex, so waiting callers do not pull its cache line
            // away from the holder.
            const int64_t leftAt = state.combinerLeftAt.load(std::memory_order_relaxed);
            locked = leftAt != 0
                && (state.lastCombiner.load(std::memory_order_relaxed) == self
                    || steadyNs() - leftAt > kCombinerGraceNs)
                && state.bufferMutex.try_lock();
        }
        if (locked) {
            state.combinerLeftAt.store(0, std::memory_order_relaxed);
            if (!pending.done.load(std::memory_order_acquire))
                wake = strongerWake(wake, storePendingLines(state, &pending));
            state.lastCombiner.store(self, std::memory_order_relaxed);
            state.combinerLeftAt.store(steadyNs(), std::memory_order_relaxed);
            state.bufferMutex.unlock();
        } else {
            logSpinPause();
        }
    }
    // A fatal line may be the last before the process ends: the writer wakes at once.
    if (wake == LogWake::Fatal)
        notifyLogWriter();
    else if (wake == LogWake::Threshold)
        requestLogWriterPass();
}

void appendLineSync(const LogKit::LineInfo *info, const char *text)
{
    char line[kLogLineBufferSize];
    LogTextBuffer formatted { line, sizeof line, 0 };
    formatLogLine(info, text, formatted);

    LogWriterState &state = logWriterState();
    boost::lock_guard<boost::mutex> lock(state.fileMutex);
    if (openLogFile(state.logFolder)) {
        logFileWrite(line, formatted.length, state.logFile);
        std::fflush(state.logFile);
    }
}

// While callers ask for passes, the writer thread looks for their requests every
// millisecond instead of sleeping until woken: the wake-up of a sleeping thread is a system
// call that costs the caller tens of microseconds on a busy machine, several times a line's
// work. A while after the last request it goes dormant and callers wake it again.
constexpr std::chrono::milliseconds kWatchInterval(1);
constexpr std::chrono::milliseconds kWatchPeriod(250);

void writerThreadLoop()
{
    LogWriterState &state = logWriterState();
    auto watchUntil = std::chrono::steady_clock::now();
    for (;;) {
        // Read before the pass: everything logged before the writer was closed is in the
        // buffer by then, so the last pass writes it.
        const bool closing = state.closed;
        if (!writeBufferedBlock(state) || closing)
            return;
        boost::unique_lock<boost::mutex> lock(state.wakeMutex);
        const auto woken = [&state] { return state.wakePending || state.passRequested.load(); };
        while (!woken()) {
            if (std::chrono::steady_clock::now() < watchUntil) {
                state.wakeCondition.wait_for(lock,
                                             boost::chrono::milliseconds(kWatchInterval.count()));
                continue;
            }
            // A caller that asks after this store sees it and wakes this thread; one that
            // asked before is seen by the predicate.
            state.writerDormant.store(true);
            state.wakeCondition.wait_for(lock, boost::chrono::milliseconds(kLogWriterWaitMs),
                                         woken);
            state.writerDormant.store(false);
            break;
        }
        if (state.passRequested.exchange(false))
            watchUntil = std::chrono::steady_clock::now() + kWatchPeriod;
        state.wakePending = false;
    }
}

void buildPendingRecursion(const LogKit::LineInfo *info, const char *text, int depth)
{
    char line[kLogLineBufferSize];
    LogTextBuffer formatted { line, sizeof line, 0 };
    char body[128];
    std::snprintf(body, sizeof body, "ERROR!!! xlogger_appender Recursive calls!!!, count:%d",
                  depth);
    LogKit::LineInfo fatal;
    if (info) {
        fatal = *info;
        fatal.level = LogKit::Fatal;
    }
    formatLogLine(info ? &fatal : nullptr, body, formatted);
    t_pendingRecursion.assign(line, formatted.length);
    if (text)
        t_pendingRecursion.append(text);
    if (t_pendingRecursion.size() > kLogControlTextSize - 1)
        t_pendingRecursion.resize(kLogControlTextSize - 1);
    t_hasPendingRecursion = true;
}

} // namespace

bool writeTipLine(const char *format, ...)
{
    char text[kLogControlTextSize];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (length <= 0)
        return true;
    std::string block;
    LogWriterState &state = logWriterState();
    {
        BufferLock lock(state);
        if (!state.buffer)
            return false;
        state.buffer->makePlainBlock(text, std::min(static_cast<size_t>(length), sizeof text - 1),
                                     block);
    }
    return writeLogData(block.data(), block.size());
}

bool writeLogData(const void *data, size_t length)
{
    if (length == 0)
        return true;
    LogWriterState &state = logWriterState();
    boost::lock_guard<boost::mutex> lock(state.fileMutex);
    if (state.logFolder.empty() || !openLogFile(state.logFolder))
        return false;
    const bool written = writeFileData(data, length, state.logFile, makeNoteBlock);
    if (state.mode == LogWriterAsync)
        closeLogFile();
    return written;
}

std::string makeMarkInfo()
{
    const std::tm local = LogClock::localTime(LogClock::now().seconds);
    char time[64];
    std::strftime(time, sizeof time, "%Y-%m-%d %z %H:%M:%S", &local);
    char mark[kLogMarkSize];
    std::snprintf(mark, sizeof mark, "[%" PRId64 ",%" PRId64 "][%s]", LogKit::processId(),
                  LogKit::threadId(), time);
    return mark;
}

void xlogger_appender(const LogKit::LineInfo *info, const char *text)
{
    LogWriterState &state = logWriterState();
    if (state.closed.load(std::memory_order_acquire))
        return;
    const int savedErrno = errno;
    const int depth = ++t_depth;

    if (state.consoleEcho)
        LogKit::consoleOutput(info, text);

    if (depth < 2 || t_hasPendingRecursion) {
        if (t_hasPendingRecursion) {
            writeTipLine("%s", t_pendingRecursion.c_str());
            t_pendingRecursion.clear();
            t_hasPendingRecursion = false;
        }
        if (state.mode == LogWriterSync)
            appendLineSync(info, text);
        else
            appendLineAsync(info, text);
    } else if (depth <= 10) {
        buildPendingRecursion(info, text, depth);
        LogKit::consoleOutput(nullptr, t_pendingRecursion.c_str());
    }

    --t_depth;
    errno = savedErrno;
}

void openLogWriter(int mode, bool compress, const char *folder, const char *namePrefix,
                   const char *publicKey)
{
    LogWriterState &state = logWriterState();
    boost::lock_guard<boost::mutex> control(state.controlMutex);
    if (!state.closed) {
        writeTipLine("appender has already been opened. _dir:%s _nameprefix:%s", folder,
                     namePrefix);
        return;
    }
    LogKit::setAppender(xlogger_appender);

    boost::system::error_code ignored;
    boost::filesystem::create_directories(folder, ignored);

    auto started = std::chrono::steady_clock::now();
    deleteExpiredLogs(folder);
    const int64_t cleanUpMs = elapsedMs(started);

    started = std::chrono::steady_clock::now();
    const std::string mark = makeMarkInfo();
    state.bufferFilePath
        = std::string(folder) + "/" + namePrefix + "_" + std::to_string(getpid()) + ".mmap2";
    // Held until the file is deleted at close: no start takes this live buffer for a dead
    // process's, whatever this program is called. Held by someone else (a start writing out
    // the file of an earlier process with this id), the file is theirs: the lines are kept in
    // memory.
    state.bufferFileLock.reset(
        new LogBufferLock(state.bufferFilePath, LogBufferLock::Mode::Create));
    size_t size = 0;
    if (state.bufferFileLock->held()) {
        // An earlier process with this id may have left blocks (in this build's layout or in
        // the single region of earlier builds); they go into this process's log file first,
        // journaled in the file itself, which is only then made afresh.
        const int fd = state.bufferFileLock->fd();
        // Blocks that found the disk full stay in the file, which stays locked until the
        // writer closes; the lines go to memory meanwhile.
        state.bufferFileKept = writeOwnLeftover(fd, compress, folder, namePrefix, publicKey, mark);
        if (state.bufferFileKept) {
            // size 0: heap memory
        } else if (sizeBufferFile(fd, 0, kLogBufferFileSize)) {
            size = kLogBufferFileSize;
        } else {
            ::unlink(state.bufferFilePath.c_str());
            state.bufferFileLock.reset();
        }
    }
    {
        BufferLock lock(state);
        acquireBufferMemory(state, state.bufferFilePath, size);
        state.buffer.reset(new LogBlockBuffer(bufferRegion(state.memory, state.liveRegion),
                                              kLogBufferSize, compress, publicKey));
    }

    {
        boost::lock_guard<boost::mutex> lock(state.fileMutex);
        state.logFolder = folder;
        state.namePrefix = namePrefix;
        // The log file is there before the first line is in the buffer: a start writes a
        // buffer file only into its process's log file, so a process killed before its first
        // block reached the disk would leave lines that no start can place.
        if (openLogFile(state.logFolder) && mode == LogWriterAsync)
            closeLogFile();
        state.closed = false;
        state.mode = mode;
    }
    notifyLogWriter();
    if (mode == LogWriterAsync && !state.writerThread.joinable())
        state.writerThread = boost::thread(writerThreadLoop);

    appendFormattedLine("^^^^^^^^^^%s^^^^^^^^^^%s", kBuildMark, mark.c_str());
    appendFormattedLine("del time out files time: %" PRId64, cleanUpMs);
    appendFormattedLine("get mmap time: %" PRId64, elapsedMs(started));
    xlogger_appender(nullptr, "MARS_URL: ");
    xlogger_appender(nullptr, "MARS_PATH: master");
    xlogger_appender(nullptr, "MARS_REVISION: f685e74");
    xlogger_appender(nullptr, "MARS_BUILD_TIME: 2017-10-12 18:37:49");
    xlogger_appender(nullptr, "MARS_BUILD_JOB: mars_xlog_sdk/mars_libs");
    appendFormattedLine("log appender mode:%d, use mmap:%d", mode, state.useMmap ? 1 : 0);

    if (!state.exitHandlerRegistered) {
        state.exitHandlerRegistered = true;
        std::atexit(closeLogWriter);
    }
}

void closeLogWriter()
{
    LogWriterState &state = logWriterState();
    boost::lock_guard<boost::mutex> control(state.controlMutex);
    if (state.closed)
        return;
    appendFormattedLine("$$$$$$$$$$%s$$$$$$$$$$%s\n", "" __DATE__ "$$$" __TIME__,
                        makeMarkInfo().c_str());
    state.closed = true;
    notifyLogWriter();
    if (state.writerThread.joinable())
        state.writerThread.join();
    {
        BufferLock lock(state);
        releaseBufferMemory(state);
    }
    boost::lock_guard<boost::mutex> lock(state.fileMutex);
    closeLogFile();
    // Deleted while locked: a start that opened it meanwhile finds it gone once it has the
    // lock. A file locked by someone else is theirs.
    if (state.bufferFileLock && state.bufferFileLock->held() && !state.bufferFileKept)
        ::unlink(state.bufferFilePath.c_str());
    state.bufferFileLock.reset();
    state.bufferFileKept = false;
}

void flushLogWriter()
{
    LogWriterState &state = logWriterState();
    if (state.mode == LogWriterAsync)
        notifyLogWriter();
}

void setLogConsoleEcho(bool echo)
{
    logWriterState().consoleEcho = echo;
}

void setLogMaxFileSize(uint64_t bytes)
{
    logWriterState().maxFileSize = bytes;
}
