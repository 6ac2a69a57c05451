#pragma once
// The launcher's log writer: one per process. Lines reach it through the log kit's hook
// (xlogger_appender) from any thread and are kept compressed and encrypted in a 153600-byte
// buffer backed by the process's buffer file "<prefix>_<pid>.mmap2", so that they survive a
// crash; a writer thread writes whole blocks to "<prefix>_<time>_<pid>.xlog" when a third of
// the buffer is used, on a fatal line, on a flush, or every 15 minutes. The writer holds the
// lock on its buffer file from open to close, so no start takes it for a dead process's, and
// makes its log file when it opens, so that a buffer file always has the log file it is
// recovered into.
//
// openLogWriter, closeLogWriter and recoverLogBuffer run on one thread (the GUI thread);
// xlogger_appender, flushLogWriter and the setters may be called from any thread.

#include "logkit.h"

#include <cstdint>

enum LogWriterMode { LogWriterAsync = 0, LogWriterSync = 1 };

// Opens the writer over `folder` (local 8-bit encoding) with file names beginning with
// `namePrefix`; `publicKey` is 128 hexadecimal characters (anything else: no encryption).
// A buffer file left by an earlier process with this process's id is written into this
// process's log file first (journaled like a recovery). A second call while open only notes
// it in the log.
void openLogWriter(int mode, bool compress, const char *folder, const char *namePrefix,
                   const char *publicKey);
// Writes out what is buffered and closes the writer; the buffer file is deleted. Later calls
// do nothing; runs at process exit as well. Lines after it are dropped.
void closeLogWriter();
// Wakes the writer thread so that the buffered lines reach the file now.
void flushLogWriter();

void setLogConsoleEcho(bool echo);
void setLogMaxFileSize(uint64_t bytes);

// The hook the log kit calls for each line; `info` is null for lines without prefix.
void xlogger_appender(const LogKit::LineInfo *info, const char *text);
