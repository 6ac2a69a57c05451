#pragma once
// The log kit's front end (library `logkit`): the level filter, the line object that callers
// build for each message, the hook through which every line reaches the process's log
// writer, and the console output that writer uses for its echo and its own complaints.
//
// The kit formats nothing for the file: it gathers a line's facts (level, tag, source
// position, time, process and thread ids) into a LineInfo and hands that record and the
// message text to the installed appender, on the calling thread. The appender owns neither.
//
// Threads: every function may be called from any thread. The level and the appender are
// process-wide and read without a lock on each line; set them before other threads log.

#include <cstdint>

namespace LogKit {

// Level numbers as the writer stores them; `None` filters out everything.
enum Level : int { Verbose = 0, Debug = 1, Info = 2, Warning = 3, Error = 4, Fatal = 5, None = 6 };

// One line's facts. Pointers stay valid for the duration of the appender call only.
// `timeSeconds` < 0 means the line carries no time; ids are -1 when unknown.
struct LineInfo
{
    int level = Verbose;
    const char *tag = nullptr;
    const char *fileName = nullptr; // the source file as the compiler wrote it, or null
    const char *functionName = nullptr; // the full function signature, or null
    int line = 0;
    int64_t timeSeconds = -1; // wall clock, seconds since 1970 (UTC)
    int32_t timeMicroseconds = 0;
    int64_t pid = -1;
    int64_t tid = -1;
    int64_t mainTid = -1; // the thread that started the process
};

// The writer's hook. `info` is null for lines that carry no prefix (the writer's own marks).
using Appender = void (*)(const LineInfo *info, const char *text);

// Installs the hook; null drops every line. Recorded in the call journal.
void setAppender(Appender appender);
Appender appender();

// The lowest level that is written (Info at start). Recorded in the call journal.
void setLogLevel(int level);
int logLevel();
bool isLogLevelEnabled(int level);

// Writes the line, or the bare text when `info` is null, to standard error.
void consoleOutput(const LineInfo *info, const char *text);

// Ids as the kit fills them in: the process id, the calling thread's id and the id of the
// thread that started the process (equal to the process id on this platform).
int64_t processId();
int64_t threadId();
int64_t mainThreadId();

// A line under construction: built with its level and source position, written by `write`,
// which fills in the time and ids and calls the appender when the level is enabled.
class XLogger
{
public:
    XLogger(int level, const char *tag, const char *fileName, const char *functionName, int line);

    void write(const char *text) const;

private:
    LineInfo m_info;
};

} // namespace LogKit
