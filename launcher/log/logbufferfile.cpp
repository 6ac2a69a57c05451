#include "logwriterstate.h"

#include <boost/filesystem.hpp>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = boost::filesystem;
namespace io = boost::iostreams;

namespace {

// A new buffer file gets real zero bytes, not a sparse extent: a full disk then shows here,
// not as a fault on the first write into the mapping.
bool createBufferFile(io::mapped_file &mapping, const std::string &path, size_t size)
{
    io::mapped_file_params params(path);
    params.flags = io::mapped_file::readwrite;
    params.new_file_size = static_cast<io::stream_offset>(size);
    mapping.open(params);
    mapping.close();
    // Created owner-only and executable; the buffer is data for its owner alone.
    ::chmod(path.c_str(), S_IRUSR | S_IWUSR);

    FILE *file = std::fopen(path.c_str(), "r+b");
    if (!file) {
        ::unlink(path.c_str());
        return false;
    }
    static const char zeros[4096] = {};
    bool written = true;
    for (size_t left = size; left > 0 && written;) {
        const size_t chunk = std::min(left, sizeof zeros);
        written = std::fwrite(zeros, 1, chunk, file) == chunk;
        left -= chunk;
    }
    written = std::fclose(file) == 0 && written;
    if (!written) {
        ::unlink(path.c_str());
        return false;
    }
    mapping.open(path, io::mapped_file::readwrite);
    return true;
}

} // namespace

bool mapBufferFile(io::mapped_file &mapping, const std::string &path, size_t size)
{
    if (path.empty() || size == 0)
        return false;
    if (mapping.is_open())
        mapping.close();
    try {
        boost::system::error_code error;
        const fs::file_status status = fs::symlink_status(path, error);
        if (fs::exists(status)) {
            if (!fs::is_regular_file(status))
                return false;
            // A file too small for the buffer is not one this writer made; writing past its
            // end would fault. Start it afresh.
            const uintmax_t present = fs::file_size(path, error);
            if (error)
                return false;
            if (present < size) {
                if (::unlink(path.c_str()) != 0 || !createBufferFile(mapping, path, size))
                    return false;
            } else {
                mapping.open(path, io::mapped_file::readwrite);
            }
        } else if (!createBufferFile(mapping, path, size)) {
            return false;
        }
    } catch (const std::exception &) {
        if (mapping.is_open())
            mapping.close();
        return false;
    }
    return mapping.is_open() && mapping.size() >= size;
}

void closeBufferFile(io::mapped_file &mapping)
{
    if (mapping.is_open())
        mapping.close();
}

uint8_t *acquireBufferMemory(LogWriterState &state, const std::string &path)
{
    if (mapBufferFile(state.mapping, path, kLogBufferSize)) {
        state.useMmap = true;
        return reinterpret_cast<uint8_t *>(state.mapping.data());
    }
    state.useMmap = false;
    state.heapMemory.reset(new uint8_t[kLogBufferSize]());
    return state.heapMemory.get();
}

void releaseBufferMemory(LogWriterState &state)
{
    state.buffer.reset();
    if (state.useMmap) {
        if (state.mapping.is_open())
            std::memset(state.mapping.data(), 0, kLogBufferSize);
        closeBufferFile(state.mapping);
    } else {
        state.heapMemory.reset();
    }
    state.useMmap = false;
}
