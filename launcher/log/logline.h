#pragma once
// The text of one log line:
//   "[level][time][pid, tid*][tag][file, function, line][" body "\n"
// where "*" marks the process's main thread. Lines without an information record are the
// body alone. Used by the writer on the calling thread.

#include "logkit.h"
#include "logtextbuffer.h"

constexpr size_t kLogLineBufferSize = 16384;

// Appends the line for `info` (may be null) and `body` (may be null) to `buffer`. The body is
// cut so that 130 bytes of the buffer stay free; a buffer with 5120 free bytes or fewer gets
// a short complaint instead.
void formatLogLine(const LogKit::LineInfo *info, const char *body, LogTextBuffer &buffer);

// The bare function name of a compiler's function signature ("void __cdecl initLog(class
// QString)" gives "initLog"), else the whole signature; at most 127 characters are written to
// `out`, which must hold 128 bytes. Returns the length written.
size_t extractFunctionName(const char *signature, char *out);

// The file name of a source path: the part after the last "\" or else after the last "/".
const char *sourceFileName(const char *path);
