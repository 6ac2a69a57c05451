#include "logblockbuffer.h"

#include "logclock.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace {

// Keeps the compiler from reordering the stores that make a line part of the recoverable
// block: the memory is a shared mapping that outlives a killed process.
inline void storeBarrier()
{
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

// Room a line needs in the memory: deflate's worst case for `length` bytes as stored blocks
// plus the sync-flush marker and bit padding.
size_t worstCompressedSize(size_t length)
{
    return length + (length / 16383 + 1) * 5 + 16;
}

// The undo slot at the end of the memory, in this machine's byte order (only a start on the
// same machine reads it): the magic, stored last as one word, makes it valid; the data length
// the block stepped back to; the number of tail bytes; the tail bytes as they were plain.
constexpr uint32_t kUndoMagic = 0x4f444e55; // "UNDO"
constexpr size_t kUndoBoundaryAt = 4;
constexpr size_t kUndoCountAt = 8;
constexpr size_t kUndoBytesAt = 9;
static_assert(kUndoBytesAt + LogCrypt::kGroupLength - 1 <= LogBlockBuffer::kUndoLength,
              "the undo slot holds a tail of up to 7 bytes");

LogBlockBuffer::StepFunction g_stepFunction = nullptr;

} // namespace

LogBlockBuffer::LogBlockBuffer(uint8_t *memory, size_t size, bool compress,
                               const char *publicKeyText)
    : m_memory(memory)
    , m_size(size)
    , m_compress(compress)
    , m_crypt(publicKeyText)
    , m_dirtyLength(size)
{
    if (LogCrypt::isValidHeader(m_memory, m_size)) {
        restoreUndoneTail();
        // A block of an earlier process: keep it whole, but never let its length claim more
        // than the memory (room for the end magic included).
        const size_t limit = m_size - LogCrypt::kTailLength;
        m_contentLength = std::min(LogCrypt::kHeaderLength + LogCrypt::dataLength(m_memory), limit);
        LogCrypt::setDataLength(m_memory, uint32_t(m_contentLength - LogCrypt::kHeaderLength));
    }
}

void LogBlockBuffer::setStepFunction(StepFunction function)
{
    g_stepFunction = function;
}

void LogBlockBuffer::step() const
{
    if (const StepFunction function = g_stepFunction)
        function(m_memory, m_size);
}

void LogBlockBuffer::restoreUndoneTail()
{
    // A process killed while a line enciphered the tail before it left the block stepped back
    // to the group boundary and the tail's plain copy in the slot: putting the copy back gives
    // the previous line whole again (the line being written, whose call never returned, goes).
    // Once the length has moved on, the slot is stale and ignored.
    if (m_size < LogCrypt::kHeaderLength + LogCrypt::kTailLength + kUndoLength)
        return;
    uint8_t *const undo = m_memory + m_size - kUndoLength;
    uint32_t magic = 0;
    uint32_t boundary = 0;
    std::memcpy(&magic, undo, sizeof magic);
    std::memcpy(&boundary, undo + kUndoBoundaryAt, sizeof boundary);
    const size_t count = undo[kUndoCountAt];
    if (magic != kUndoMagic || LogCrypt::dataLength(m_memory) != boundary
        || boundary % LogCrypt::kGroupLength != 0 || count == 0 || count >= LogCrypt::kGroupLength
        || LogCrypt::kHeaderLength + boundary + count
            > m_size - LogCrypt::kTailLength - kUndoLength)
        return;
    // Killed in here, the next start finds the same slot and length and does it again.
    std::memcpy(m_memory + LogCrypt::kHeaderLength + boundary, undo + kUndoBytesAt, count);
    storeBarrier();
    LogCrypt::setDataLength(m_memory, uint32_t(boundary + count));
    storeBarrier();
    std::memset(undo, 0, kUndoLength);
}

LogBlockBuffer::~LogBlockBuffer()
{
    if (m_streamReady)
        deflateEnd(&m_stream);
}

bool LogBlockBuffer::startBlock()
{
    std::memset(m_memory, 0, m_dirtyLength);
    m_dirtyLength = 0;
    m_tailLength = 0;
    if (m_compress) {
        // Resetting gives the same stream as a fresh deflateInit2 without its allocations.
        const int result = m_streamReady
            ? deflateReset(&m_stream)
            : deflateInit2(&m_stream, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
        if (result != Z_OK)
            return false;
        m_streamReady = true;
    }
    m_crypt.writeLineBlockHeader(m_memory, m_compress, LogClock::localHour());
    m_contentLength = LogCrypt::kHeaderLength;
    m_dirtyLength = m_contentLength;
    m_blockOpen = true;
    return true;
}

bool LogBlockBuffer::write(const char *text, size_t length)
{
    if (!text || length == 0)
        return false;
    if (m_contentLength == 0 && !startBlock())
        return false;
    if (!m_blockOpen)
        return false; // a block taken over from an earlier process is only taken out

    const size_t limit = m_size - LogCrypt::kTailLength - kUndoLength;
    if (limit - m_contentLength < worstCompressedSize(length))
        return false;

    uint8_t *const out = m_memory + m_contentLength;
    size_t produced = length;
    if (m_compress) {
        m_stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(text));
        m_stream.avail_in = static_cast<uInt>(length);
        m_stream.next_out = out;
        m_stream.avail_out = static_cast<uInt>(limit - m_contentLength);
        const int result = deflate(&m_stream, Z_SYNC_FLUSH);
        produced = (limit - m_contentLength) - m_stream.avail_out;
        m_dirtyLength = std::max(m_dirtyLength, m_contentLength + produced);
        if (result != Z_OK || m_stream.avail_in != 0 || m_stream.avail_out == 0) {
            // The compressor's state no longer matches the stored stream: close the block to
            // further lines; what it holds stays valid.
            m_blockOpen = false;
            return false;
        }
    } else {
        std::memcpy(out, text, length);
        m_dirtyLength = std::max(m_dirtyLength, m_contentLength + produced);
    }

    // The plain tail of the previous line and the new bytes are enciphered in whole groups.
    // Enciphering changes stored bytes of the previous line, so a plain copy of its tail goes
    // into the undo slot first and the stored length steps back to the group boundary: a
    // process killed meanwhile leaves a block whose taking over puts the tail back, so the
    // previous line is whole and no byte deciphers to garbage. Each store is done before the
    // next begins (a kill stops between instructions; the mapping keeps what was stored).
    const size_t groupStart = m_contentLength - m_tailLength;
    const size_t total = m_tailLength + produced;
    const size_t whole = total - total % LogCrypt::kGroupLength;
    uint8_t *const undo = m_memory + m_size - kUndoLength;
    const bool undoing = m_crypt.encrypting() && whole > 0 && m_tailLength > 0;
    if (undoing) {
        const uint32_t boundary = uint32_t(groupStart - LogCrypt::kHeaderLength);
        std::memcpy(undo + kUndoBoundaryAt, &boundary, sizeof boundary);
        undo[kUndoCountAt] = uint8_t(m_tailLength);
        std::memcpy(undo + kUndoBytesAt, m_memory + groupStart, m_tailLength);
        storeBarrier();
        step();
        std::memcpy(undo, &kUndoMagic, sizeof kUndoMagic);
        storeBarrier();
        step();
        LogCrypt::setDataLength(m_memory, boundary);
        storeBarrier();
        step();
    }
    if (m_crypt.encrypting() && whole > 0)
        m_crypt.encrypt(m_memory + groupStart, whole);
    storeBarrier();
    step();
    LogCrypt::setDataLength(m_memory,
                            uint32_t(m_contentLength + produced - LogCrypt::kHeaderLength));
    storeBarrier();
    if (undoing) {
        // The length has moved past the boundary, which already makes the slot stale.
        step();
        std::memset(undo, 0, kUndoLength);
        storeBarrier();
    }

    m_contentLength += produced;
    m_tailLength = m_crypt.encrypting() ? total - whole : 0;
    return true;
}

LogBlockBuffer::View LogBlockBuffer::finishBlock()
{
    // The stream simply stops after its last sync flush; no final deflate block is written.
    m_blockOpen = false;
    if (m_contentLength == 0 || LogCrypt::dataLength(m_memory) == 0)
        return {};
    LogCrypt::setEndHour(m_memory, LogClock::localHour());
    LogCrypt::writeTail(m_memory + m_contentLength);
    return { m_memory, m_contentLength + LogCrypt::kTailLength };
}

void LogBlockBuffer::clear()
{
    m_memory[0] = 0;
    storeBarrier();
    std::memset(m_memory, 0, std::max(m_dirtyLength, m_contentLength + LogCrypt::kTailLength));
    m_dirtyLength = 0;
    m_contentLength = 0;
    m_tailLength = 0;
    m_blockOpen = false;
}

void LogBlockBuffer::takeOut(std::string &out)
{
    const View view = finishBlock();
    if (view.length)
        out.append(reinterpret_cast<const char *>(view.data), view.length);
    clear();
}

LogBlockBuffer::View LogBlockBuffer::handOver(uint8_t *memory, size_t *usedLength)
{
    const View view = finishBlock();
    *usedLength = std::max(m_dirtyLength, m_contentLength + LogCrypt::kTailLength);
    m_memory = memory;
    m_dirtyLength = 0;
    m_contentLength = 0;
    m_tailLength = 0;
    m_blockOpen = false;
    return view;
}

void LogBlockBuffer::makePlainBlock(const char *text, size_t length, std::string &out) const
{
    m_crypt.makePlainBlock(text, length, LogClock::localHour(), out);
}
