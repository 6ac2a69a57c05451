#include "bspatch.h"

#include <bzlib.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A value of the format fits this routine's 32-bit arithmetic only when its magnitude is
// below 2^31: bytes 4 to 7 (sign bit aside) zero and bit 31 clear. Anything larger would be
// cut to 32 bits and yield a silently wrong file.
bool fitsInt32(const unsigned char *bytes)
{
    return (bytes[3] & 0x80) == 0 && bytes[4] == 0 && bytes[5] == 0 && bytes[6] == 0
        && (bytes[7] & 0x7f) == 0;
}

// One bzip2 stream of the patch, read through its own handle positioned at the block.
class BlockReader
{
public:
    ~BlockReader() { close(); }

    bool open(const char *path, long long offset)
    {
        file = std::fopen(path, "rb");
        if (!file || fseeko(file, static_cast<off_t>(offset), SEEK_SET) != 0)
            return false;
        int error = BZ_OK;
        stream = BZ2_bzReadOpen(&error, file, 0, 0, nullptr, 0);
        return stream && error == BZ_OK;
    }

    // Reads exactly `length` bytes; a shorter stream or a decoding error fails.
    bool read(void *buffer, int32_t length)
    {
        if (length < 0)
            return false;
        if (length == 0)
            return true;
        int error = BZ_OK;
        const int got = BZ2_bzRead(&error, stream, buffer, length);
        return got == length && (error == BZ_OK || error == BZ_STREAM_END);
    }

    bool close()
    {
        bool ok = true;
        if (stream) {
            int error = BZ_OK;
            BZ2_bzReadClose(&error, stream);
            ok = error == BZ_OK;
            stream = nullptr;
        }
        if (file) {
            ok = std::fclose(file) == 0 && ok;
            file = nullptr;
        }
        return ok;
    }

private:
    FILE *file = nullptr;
    BZFILE *stream = nullptr;
};

struct Buffer
{
    ~Buffer() { std::free(data); }
    unsigned char *data = nullptr;
};

bool readOldFile(const char *path, Buffer *buffer, long long *size)
{
    FILE *file = std::fopen(path, "rb");
    if (!file)
        return false;
    bool ok = fseeko(file, 0, SEEK_END) == 0;
    const off_t length = ok ? ftello(file) : -1;
    ok = ok && length >= 0 && fseeko(file, 0, SEEK_SET) == 0;
    if (ok) {
        buffer->data = static_cast<unsigned char *>(std::malloc(static_cast<size_t>(length) + 1));
        ok = buffer->data
            && std::fread(buffer->data, 1, static_cast<size_t>(length), file)
                == static_cast<size_t>(length);
    }
    ok = std::fclose(file) == 0 && ok;
    *size = length;
    return ok;
}

bool writeNewFile(const char *path, const unsigned char *data, long long size)
{
    const int fd = ::open(path, O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    long long written = 0;
    while (written < size) {
        const ssize_t n = ::write(fd, data + written, static_cast<size_t>(size - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += n;
    }
    const bool closed = ::close(fd) == 0;
    return written == size && closed;
}

// new[i] += old[oldPosition + i] for the part of [0, count) that lies within the old file;
// bytes outside the old file are kept as the diff block gave them.
void addOldBytes(unsigned char *target, const unsigned char *old, long long oldSize,
                 long long oldPosition, int32_t count)
{
    long long begin = oldPosition < 0 ? -oldPosition : 0;
    long long end = oldSize - oldPosition;
    if (end > count)
        end = count;
    for (long long i = begin; i < end; ++i)
        target[i] = static_cast<unsigned char>(target[i] + old[oldPosition + i]);
}

} // namespace

int32_t readPatchInteger(const unsigned char *bytes)
{
    const uint32_t magnitude = uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8)
        | (uint32_t(bytes[2]) << 16) | (uint32_t(bytes[3]) << 24);
    // The magnitude's cast and negation wrap like the 32-bit arithmetic of the format's
    // readers; values that need it are refused by bspatch before they are used.
    const int32_t value = static_cast<int32_t>(magnitude);
    return (bytes[7] & 0x80) ? static_cast<int32_t>(0u - static_cast<uint32_t>(value)) : value;
}

int bspatch(const char *oldFile, const char *newFile, const char *patchFile)
{
    unsigned char header[32];
    {
        FILE *patch = std::fopen(patchFile, "rb");
        if (!patch)
            return 1;
        const size_t got = std::fread(header, 1, sizeof header, patch);
        std::fclose(patch);
        if (got != sizeof header)
            return 1;
    }
    if (std::memcmp(header, "BSDIFF40", 8) != 0)
        return 1;
    if (!fitsInt32(header + 8) || !fitsInt32(header + 16) || !fitsInt32(header + 24))
        return 1;
    const int32_t controlLength = readPatchInteger(header + 8);
    const int32_t diffLength = readPatchInteger(header + 16);
    const int32_t newSize = readPatchInteger(header + 24);
    if (controlLength < 0 || diffLength < 0 || newSize < 0)
        return 1;

    BlockReader control, diff, extra;
    if (!control.open(patchFile, 32) || !diff.open(patchFile, 32LL + controlLength)
        || !extra.open(patchFile, 32LL + controlLength + diffLength))
        return 1;

    Buffer old;
    long long oldSize = 0;
    if (!readOldFile(oldFile, &old, &oldSize))
        return 1;
    Buffer created;
    created.data = static_cast<unsigned char *>(std::malloc(static_cast<size_t>(newSize) + 1));
    if (!created.data)
        return 1;

    long long oldPosition = 0;
    long long newPosition = 0;
    while (newPosition < newSize) {
        unsigned char triple[24];
        if (!control.read(triple, sizeof triple))
            return 1;
        if (!fitsInt32(triple) || !fitsInt32(triple + 8) || !fitsInt32(triple + 16))
            return 1;
        const int32_t x = readPatchInteger(triple);
        const int32_t y = readPatchInteger(triple + 8);
        const int32_t z = readPatchInteger(triple + 16);
        if (x < 0 || y < 0 || newPosition + x > newSize)
            return 1;
        if (!diff.read(created.data + newPosition, x))
            return 1;
        addOldBytes(created.data + newPosition, old.data, oldSize, oldPosition, x);
        newPosition += x;
        oldPosition += x;
        if (newPosition + y > newSize)
            return 1;
        if (!extra.read(created.data + newPosition, y))
            return 1;
        newPosition += y;
        oldPosition += z;
    }

    if (!control.close() || !diff.close() || !extra.close())
        return 1;
    return writeNewFile(newFile, created.data, newSize) ? 0 : 1;
}
