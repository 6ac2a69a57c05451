#pragma once
// The one place where the log writer's bytes go into a log file: blocks, control blocks and
// the plain lines of the synchronous mode. Tests and the benchmark replace the function to
// make the disk slow, write short or fail; a replacement behaves as fwrite does (returns the
// bytes written and sets errno when that is fewer than asked).
//
// Process-wide; may be replaced while the writer runs (each write reads it once).

#include <cstddef>
#include <cstdio>

using LogFileWriteFunction = size_t (*)(const void *data, size_t length, FILE *file);

// Null restores std::fwrite.
void setLogFileWriteFunction(LogFileWriteFunction function);
size_t logFileWrite(const void *data, size_t length, FILE *file);
