#include "logwriterstate.h"

#include <algorithm>
#include <atomic>
#include <boost/filesystem.hpp>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = boost::filesystem;
namespace io = boost::iostreams;

bool mapBufferFile(io::mapped_file &mapping, const std::string &path, size_t size)
{
    if (path.empty() || size == 0)
        return false;
    if (mapping.is_open())
        mapping.close();
    try {
        boost::system::error_code error;
        const fs::file_status status = fs::symlink_status(path, error);
        if (!fs::is_regular_file(status) || fs::file_size(path, error) < size || error)
            return false;
        // Only the buffer's own bytes: whatever a file holds beyond them is never read,
        // written or cleared.
        io::mapped_file_params params(path);
        params.flags = io::mapped_file::readwrite;
        params.length = size;
        mapping.open(params);
    } catch (const std::exception &) {
        if (mapping.is_open())
            mapping.close();
        return false;
    }
    return mapping.is_open() && mapping.size() == size;
}

void closeBufferFile(io::mapped_file &mapping)
{
    if (mapping.is_open())
        mapping.close();
}

size_t readableBufferSize(int fd)
{
    struct stat status
    {
    };
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        return 0;
    const uint64_t present = uint64_t(status.st_size);
    size_t size = 0;
    if (present > kLogBufferFileSize) {
        // No writer makes a file this large: it is damaged beyond the buffer's own bytes,
        // which are all that is read. Mapping or clearing it whole would write out what may
        // be a sparse file far larger than the disk.
        if (::ftruncate(fd, off_t(kLogBufferFileSize)) != 0) {
            // Still only its first bytes are mapped; the file goes when it is deleted.
        }
        size = kLogBufferFileSize;
    } else if (present == kLogBufferFileSize) {
        size = kLogBufferFileSize;
    } else if (present >= kLogBufferSize) {
        size = kLogBufferSize;
    }
    // The mapped bytes are written too (blocks finished in place, the journal, the clearing):
    // where the file has a hole, a full disk makes that write a SIGBUS at every start. A
    // writer's file has none (it is made of real zero bytes), so a file whose holes cannot be
    // given room is damage and goes the way of one too small.
    if (size && ::posix_fallocate(fd, 0, off_t(size)) != 0)
        return 0;
    return size;
}

bool sizeBufferFile(int fd, size_t from, size_t size)
{
    if (::ftruncate(fd, off_t(from)) != 0)
        return false;
    // Real zero bytes, not a sparse extent: a full disk then shows here, not as a fault on
    // the first write into the mapping.
    static const char zeros[4096] = {};
    for (size_t at = from; at < size;) {
        const ssize_t written = ::pwrite(fd, zeros, std::min(size - at, sizeof zeros), off_t(at));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        at += size_t(written);
    }
    return true;
}

size_t acquireBufferMemory(LogWriterState &state, const std::string &path, size_t size)
{
    state.liveRegion = 0;
    if (mapBufferFile(state.mapping, path, size)) {
        state.useMmap = true;
        state.memory = reinterpret_cast<uint8_t *>(state.mapping.data());
        return size;
    }
    state.useMmap = false;
    state.heapMemory.reset(new uint8_t[kLogBufferFileSize]());
    state.memory = state.heapMemory.get();
    return kLogBufferFileSize;
}

void releaseBufferMemory(LogWriterState &state, bool clear)
{
    state.buffer.reset();
    if (state.useMmap) {
        if (clear && state.mapping.is_open())
            clearBufferMemory(reinterpret_cast<uint8_t *>(state.mapping.data()),
                              state.mapping.size());
        closeBufferFile(state.mapping);
    } else {
        state.heapMemory.reset();
    }
    state.memory = nullptr;
    state.useMmap = false;
}

// `region` must be 0 or 1 and is not checked; 2 would land on the write record.
uint8_t *bufferRegion(uint8_t *memory, int region)
{
    return memory + size_t(region) * kLogBufferSize;
}

LogWriteRecord *writeRecord(uint8_t *memory)
{
    return reinterpret_cast<LogWriteRecord *>(memory + 2 * kLogBufferSize);
}

void clearBufferMemory(uint8_t *memory, size_t size)
{
    // A process killed while this runs must not leave half a block that looks whole.
    memory[0] = 0;
    // Smaller memory has neither a second region nor a record, and touching them would go past its
    // end.
    if (size >= kLogBufferFileSize) {
        bufferRegion(memory, 1)[0] = 0;
        writeRecord(memory)->magic = 0;
    }
    // Keeps the compiler from merging the single stores above into the memset, which overwrites
    // the same bytes.
    std::atomic_signal_fence(std::memory_order_seq_cst);
    std::memset(memory, 0, size);
}

const char *recoveredHeaderFault(const uint8_t *block, bool finished)
{
    const uint8_t magic = block[offsetof(LogBlockHeader, magic)];
    if (magic < 6 || magic > 9)
        return "magic";
    // Line blocks count from 1; control blocks and uncompressed lines carry 0.
    const uint16_t sequence = uint16_t(block[1] | block[2] << 8);
    if ((magic == 7 || magic == 9) != (sequence != 0))
        return "sequence";
    if (block[offsetof(LogBlockHeader, beginHour)] > 23
        || (finished && block[offsetof(LogBlockHeader, endHour)] > 23))
        return "hour";
    if (LogCrypt::dataLength(block)
        > kLogBufferSize - LogCrypt::kHeaderLength - LogCrypt::kTailLength)
        return "length";
    return nullptr;
}

std::vector<BufferedBlock> bufferedBlocks(uint8_t *memory, size_t size, bool compress,
                                          const char *publicKey)
{
    std::vector<BufferedBlock> blocks;
    const bool twoRegions = size >= kLogBufferFileSize;
    const int regions = twoRegions ? 2 : 1;
    int inFlight = -1;
    if (twoRegions) {
        const LogWriteRecord *record = writeRecord(memory);
        const uint8_t *region
            = record->region < 2 ? bufferRegion(memory, int(record->region)) : nullptr;
        if (record->magic == kLogWriteRecordMagic && region
            && !recoveredHeaderFault(region, true)) {
            const size_t length
                = LogCrypt::kHeaderLength + LogCrypt::dataLength(region) + LogCrypt::kTailLength;
            // The block was finished before its write began: it is written as it stands.
            if (length == record->length && region[length - 1] == 0
                && LogCrypt::dataLength(region) > 0) {
                inFlight = int(record->region);
                blocks.push_back({ region, length, record->fileOffset, 0 });
            }
        }
    }
    std::vector<BufferedBlock> live;
    std::vector<uint16_t> sequences;
    for (int index = 0; index < regions; ++index) {
        uint8_t *region = bufferRegion(memory, index);
        // A cleared region starts with 0; anything else is a block or damage.
        if (index == inFlight || region[0] == 0)
            continue;
        // The live block is finished below, which sets its end hour.
        if (const char *fault = recoveredHeaderFault(region, false)) {
            live.push_back({ region, 0, kLogWriteNotBegun, 1 + index, fault });
            sequences.push_back(0);
            continue;
        }
        const uint16_t sequence = uint16_t(region[1] | region[2] << 8);
        LogBlockBuffer buffer(region, kLogBufferSize, compress, publicKey);
        const LogBlockBuffer::View view = buffer.finishBlock();
        if (view.length) {
            live.push_back({ view.data, view.length, kLogWriteNotBegun, 1 + index });
            sequences.push_back(sequence);
        }
    }
    // Two live blocks only when the record was lost; the older sequence number goes first.
    if (live.size() == 2 && !live[0].fault && !live[1].fault
        && uint16_t(sequences[0] - sequences[1]) < 0x8000)
        std::swap(live[0], live[1]);
    blocks.insert(blocks.end(), live.begin(), live.end());
    return blocks;
}

std::string droppedBlockNote(const BufferedBlock &block)
{
    return std::string("~~~~~ mmap block dropped, damaged header: ") + block.fault + " ~~~~~\n";
}
