#pragma once
// A fixed-size text buffer that the line formatter fills: `data` of `capacity` bytes, of
// which `length` are used. The caller owns the memory.

#include <cstddef>

struct LogTextBuffer
{
    char *data = nullptr;
    size_t capacity = 0;
    size_t length = 0;

    size_t freeSpace() const { return capacity - length; }
};
