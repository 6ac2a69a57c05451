#pragma once
// The process-wide state of the log writer and the helpers that the appender, the file side
// and the buffer recovery share. Internal to the writer.

#include "logblockbuffer.h"
#include "logbufferlock.h"

#include <atomic>
#include <boost/iostreams/device/mapped_file.hpp>
#include <boost/thread/condition_variable.hpp>
#include <boost/thread/mutex.hpp>
#include <boost/thread/thread.hpp>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

constexpr size_t kLogBufferSize = 150 * 1024;
constexpr size_t kLogOverflowThreshold = kLogBufferSize * 4 / 5;
constexpr size_t kLogWakeThreshold = kLogBufferSize / 3;
constexpr size_t kLogControlTextSize = 4096;
constexpr size_t kLogMarkSize = 512;
constexpr int kLogWriterWaitMs = 15 * 60 * 1000;
constexpr int64_t kLogMaxAgeSeconds = 20 * 24 * 60 * 60;
// How long a thread waiting for the buffer mutex spins before it sleeps on it.
constexpr std::chrono::milliseconds kLogSpinLimit(2);

// The buffer file "<prefix>_<pid>.mmap2" holds two regions of kLogBufferSize bytes, each
// empty or holding one block as a log file holds it, and behind them the write record:
//   [0, 153600)        region 0
//   [153600, 307200)   region 1
//   [307200, 307232)   write record
// The writer's lines go into the live region. To write a block, the writer thread finishes it
// and moves the buffer to the other (empty) region under the buffer mutex, notes the block in
// the write record, and writes it with the mutex released; only after the write returned are
// the block's region and the record cleared. So a process killed at any moment leaves in the
// buffer file every line that is not in its log file yet: the block being written (with the
// log file offset where its write began, once it began) and the lines logged since in the
// live region. The next start's recovery uses the offset to tell a block already written
// whole, or cut short by the kill, from one not written.
// A start that writes a dead process's buffer file into its log file journals that in the
// record too, before it cuts the log file back or writes anything: the log file length it
// starts from and which blocks it writes. A start that finds the journal cuts the log file
// back to that length and writes the same blocks, so a start killed during its recovery
// leaves each block in the log file exactly once. Once the blocks and marks are written the
// journal says so, and the buffer is cleared and deleted.
// A file of kLogBufferSize bytes is the single region of earlier builds; it is read as
// region 0 without a record.
struct LogWriteRecord
{
    uint32_t magic; // kLogWriteRecordMagic while a block is being written; written last
    uint32_t region; // the region that holds the block
    uint64_t fileOffset; // where its write began in the log file, or kLogWriteNotBegun
    uint32_t length; // header, data and tail
    uint32_t recovery; // 0, or kLogRecoveryMagic | kLogRecoveryDone? | the blocks' slots
    uint64_t recoveryOffset; // the log file length the recovery started from
};
static_assert(sizeof(LogWriteRecord) == 32, "the write record is 32 bytes");
constexpr uint32_t kLogWriteRecordMagic = 0x57524c56; // "VLRW"
constexpr uint64_t kLogWriteNotBegun = ~uint64_t(0);
constexpr size_t kLogBufferFileSize = 2 * kLogBufferSize + sizeof(LogWriteRecord);
constexpr uint32_t kLogRecoveryMagic = 0x52430000;
constexpr uint32_t kLogRecoveryDone = 0x8000;
constexpr uint32_t kLogRecoverySlots = 0x0007; // one bit per BufferedBlock::slot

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

    // The buffer object and its memory (kLogBufferFileSize bytes: the regions and the write
    // record), guarded by bufferMutex; the region being written out and the record belong to
    // the writer thread until it has cleared them.
    std::unique_ptr<LogBlockBuffer> buffer;
    std::unique_ptr<uint8_t[]> heapMemory;
    boost::iostreams::mapped_file mapping;
    bool useMmap = false;
    std::string bufferFilePath;
    std::unique_ptr<LogBufferLock> bufferFileLock; // held from open to close, when it could be
    bool bufferFileKept = false; // holds blocks of an earlier process: neither used nor deleted
    uint8_t *memory = nullptr;
    int liveRegion = 0;

    boost::thread writerThread;
    boost::mutex wakeMutex;
    boost::condition_variable wakeCondition;
    bool wakePending = false; // guarded by wakeMutex
    // A caller's line filled the buffer to the wake threshold. While lines keep coming the
    // writer thread looks for this itself; only a dormant writer (writerDormant) is woken.
    std::atomic<bool> passRequested { false };
    std::atomic<bool> writerDormant { true };

    // Apart on cache lines: every caller swaps pendingLines, waiting callers read the rest.
    alignas(64) boost::mutex bufferMutex;
    alignas(64) std::atomic<PendingLogLine *> pendingLines { nullptr }; // newest first
    alignas(64) std::atomic<int> priorityWaiters { 0 }; // non-appenders waiting for bufferMutex
    // The thread that last stored lines, and when it let go of the buffer mutex (steady clock
    // nanoseconds; 0 while it holds it). Others give it a moment to come back with its next
    // line, so the compressor's tables stay in one core's cache.
    std::atomic<const void *> lastCombiner { nullptr };
    std::atomic<int64_t> combinerLeftAt { 1 };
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
// Asks the writer thread for a pass; wakes it only when it is dormant, so a caller whose line
// reached the wake threshold makes no system call while lines keep coming.
void requestLogWriterPass();

uint8_t *bufferRegion(uint8_t *memory, int region);
LogWriteRecord *writeRecord(uint8_t *memory);

// A block that a buffer file holds, in the order in which it is to be written.
struct BufferedBlock
{
    const uint8_t *data = nullptr;
    size_t length = 0;
    uint64_t writeOffset = kLogWriteNotBegun; // where a write of it began, if one did
    int slot = 0; // 0: the block of the write record, 1 + n: the live block of region n
    const char *fault = nullptr; // the header field out of range: the block is dropped
};

// Why a block found in buffer memory is not taken, or null when its header is whole and in
// range: magic, sequence, hours (the end hour only when `finished`), and a data length that
// leaves room for the end magic in the region.
const char *recoveredHeaderFault(const uint8_t *block, bool finished);
// The blocks of buffer memory of `size` bytes (a buffer file of this build or of earlier
// ones), oldest first: the block whose write had not returned, then the live region's block,
// which is finished in place (end hour, end magic) as taking it out does. A region that
// holds something other than a block whose header is in range yields an entry with `fault`
// set and nothing to write: a process never leaves one, so it is damage, and writing it
// would make the rest of the log unreadable.
std::vector<BufferedBlock> bufferedBlocks(uint8_t *memory, size_t size, bool compress,
                                          const char *publicKey);
// Clears `size` bytes of buffer memory, the block headers and the record first.
void clearBufferMemory(uint8_t *memory, size_t size);

// The journal of a write-out of buffered blocks in the buffer file's write record: begun
// (with the log file length it starts from and the blocks' slots) before anything is cut or
// written, marked done once the end mark is written. A start that finds it begun and not
// done cuts the log file back to that length and writes the same blocks again.
bool isRecoveryJournal(uint32_t recovery);
void beginRecoveryJournal(LogWriteRecord *record, uint64_t from, uint32_t slots);
// Writes the blocks of `slots` (bits of BufferedBlock::slot; a dropped block as its note)
// into the log file between the begin mark and the end mark with `mark`, then marks the
// journal in `record` (when not null) done. False, the journal left running, when a write
// failed (a full disk): the blocks are still in the buffer file for a later start.
bool writeBlocksBetweenMarks(const std::vector<BufferedBlock> &blocks, uint32_t slots,
                             const std::string &mark, LogWriteRecord *record);
// Writes what the buffer file `fd` (locked, at state.bufferFilePath) holds from an earlier
// process with this process's id into this process's log file, journaled; leaves the file's
// size and content for the caller to renew. True when the write-out failed (a full disk):
// the file then still holds the blocks with the journal running, for a later start. The
// writer is closed while this runs.
bool writeOwnLeftover(int fd, bool compress, const std::string &folder, const std::string &prefix,
                      const char *publicKey, const std::string &mark);
// The text of the note that stands in the log for a dropped block.
std::string droppedBlockNote(const BufferedBlock &block);
// A plain block of the formatted text written straight to the log file; false when it could
// not be written whole.
bool writeTipLine(const char *format, ...) __attribute__((format(printf, 1, 2)));
// Writes bytes (whole blocks) to the log file; takes the file mutex. False when the file
// cannot be opened or the write was short (the file is cut back and a note appended).
bool writeLogData(const void *data, size_t length);
// "[pid,tid][yyyy-mm-dd +zzzz hh:mm:ss]"
std::string makeMarkInfo();
// Maps the first `size` bytes of the buffer file read-write, and nothing beyond them; false
// when it is no regular file of at least `size` bytes or cannot be mapped.
bool mapBufferFile(boost::iostreams::mapped_file &mapping, const std::string &path, size_t size);
void closeBufferFile(boost::iostreams::mapped_file &mapping);
// How many bytes of a buffer file left by a process (open and locked as `fd`) are read:
// kLogBufferFileSize, kLogBufferSize for the single region of earlier builds, or 0 for a
// file too small to hold a region, or one whose holes in those bytes cannot be given room on
// the disk (they are written through the mapping). A larger file is damaged: it is cut to
// kLogBufferFileSize, so that its own bytes are all that is read and kept.
size_t readableBufferSize(int fd);
// Makes the buffer file `fd` exactly `size` bytes, keeping its first `from` bytes and writing
// zero bytes from there; false when they cannot be written.
bool sizeBufferFile(int fd, size_t from, size_t size);
// The memory for the writer's buffer: the first `size` bytes of the buffer file at `path`
// when they map, else cleared heap memory of kLogBufferFileSize bytes. Sets `memory`,
// `useMmap`, `liveRegion` 0; returns the usable size.
size_t acquireBufferMemory(LogWriterState &state, const std::string &path, size_t size);
// Clears (when mapped and `clear`) and releases the buffer memory and deletes the buffer
// object.
void releaseBufferMemory(LogWriterState &state, bool clear = true);
