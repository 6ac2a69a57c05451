#pragma once
// The file side of the log writer: naming, opening and rotating the process's log file, the
// clean-up of old files, and writing an earlier process's buffer file into its log file.

#include <cstdint>
#include <string>

// Opens the current log file for appending: named "<folder>/<prefix>_<yyyymmdd_hhmmss_us>_
// <pid>.xlog" on the first call of the process; moved to "...[N].xlog" first when it has
// grown beyond the size limit, a new empty file taking its name in the same step. The
// caller holds the writer's file mutex.
bool openLogFile(const std::string &folder);
void closeLogFile();

// Deletes regular files older than 20 days in `folder` and in its direct sub-folders.
void deleteExpiredLogs(const std::string &folder);

// Writes the buffer file "<folder>/<prefix>_<pid>.mmap2" of a process that has ended into
// its log file `logFileName` (a name inside `folder`), between a begin and an end mark, and
// deletes the buffer file. Runs before the writer is opened. A buffer file whose lock is
// held (a live writer's, or another start's) is left alone. A call killed on the way is
// resumed by the next one, so each block reaches the log file once; a block whose header is
// out of range is dropped, and a note stands in its place. Blocks whose writes fall short
// (a full disk) stay in the buffer file for a later call. A log file name that is a link is
// not followed: the buffer file then goes unwritten.
void recoverLogBuffer(bool compress, const std::string &folder, const std::string &prefix,
                      const std::string &logFileName, const char *publicKey, int64_t pid);
