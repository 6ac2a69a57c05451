#pragma once
// The block of log lines that the writer gathers in its buffer memory (the mapped buffer
// file, or heap memory when mapping fails): one header, then the lines, each compressed
// with raw deflate (sync-flushed so that every line ends on a byte boundary) and enciphered
// in 8-byte groups; fewer than 8 trailing bytes stay plain until more data completes them.
//
// The memory always holds a recoverable block: a header whose data length covers only
// finished lines, so a process killed at any moment leaves a block that the next start can
// write into its log file. The caller owns the memory and serialises all calls (the writer's
// buffer mutex).
//
// The last kUndoLength bytes of the memory are the undo slot: while a line's enciphering
// rewrites the plain tail of the line before it, they hold a plain copy of that tail, which
// taking over the block puts back.

#include "logcrypt.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <zlib.h>

class LogBlockBuffer
{
public:
    static constexpr size_t kUndoLength = 16;

    // Tests stop a write between its stores, as a process killed there would: the function is
    // called with the memory at each point where a write has stored part of its change. Null
    // (the default) for none. Process-wide; set only while no line is being written.
    using StepFunction = void (*)(const uint8_t *memory, size_t size);
    static void setStepFunction(StepFunction function);

    // Takes over a valid block already in `memory` (left by a process that did not close).
    LogBlockBuffer(uint8_t *memory, size_t size, bool compress, const char *publicKeyText);
    ~LogBlockBuffer();
    LogBlockBuffer(const LogBlockBuffer &) = delete;
    LogBlockBuffer &operator=(const LogBlockBuffer &) = delete;

    // Adds one formatted line; false when it could not be stored (empty, no room, compressor
    // failure), in which case the block is unchanged.
    bool write(const char *text, size_t length);

    // Header, data and tail of the finished block, or an empty view when it holds no data.
    // Ends the block: the next write starts a new one after clear().
    struct View
    {
        const uint8_t *data = nullptr;
        size_t length = 0;
    };
    View finishBlock();
    // Forgets the block: first its header, so that no process killed meanwhile leaves it to
    // be recovered a second time, then the bytes it used.
    void clear();
    // finishBlock, append to `out`, clear.
    void takeOut(std::string &out);
    // finishBlock, then go on in `memory` (of the same size, all zero bytes): the next line
    // starts a block there. The old memory, holding the returned block, is left as it is for
    // the caller, who clears its first `*usedLength` bytes once done with it.
    View handOver(uint8_t *memory, size_t *usedLength);

    // A plain block of `text` with this buffer's key (magic 6 or 8), appended to `out`.
    void makePlainBlock(const char *text, size_t length, std::string &out) const;

    size_t contentLength() const { return m_contentLength; }
    const LogCrypt &crypt() const { return m_crypt; }

private:
    bool startBlock();
    void step() const;
    void restoreUndoneTail();

    uint8_t *m_memory;
    const size_t m_size;
    const bool m_compress;
    LogCrypt m_crypt;
    z_stream m_stream {};
    bool m_streamReady = false; // deflateInit2 done (kept across blocks, reset per block)
    bool m_blockOpen = false; // the compressor belongs to the block in the memory
    size_t m_contentLength = 0;
    size_t m_tailLength = 0; // plain bytes at the end of the content
    size_t m_dirtyLength; // bytes of the memory that may be non-zero
};
