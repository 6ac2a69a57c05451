#pragma once
// Repairs what earlier processes left in the log folder before the writer opens: their
// buffer files are written into their log files, and each crash dump gets a copy of its
// process's log file. Runs on the GUI thread before the log writer is opened.

#include <QString>

// Writes the buffer file "<prefix>_<pid>.mmap2" of every ended process into its one log
// file "<prefix>_*_<pid>.xlog" and deletes it; buffers of running processes are left alone
// and named in the returned report ("exist process:<exe> <pid>", one per line).
QString recoverMmapBuffers(bool compress, const QString &folder, const QString &prefix,
                           const QString &publicKey);

// Copies the log file of each crash dump "<pid>_<name>.dmp" in the dump folder to
// "<pid>_<name>.xlog" beside it, once.
void copyLogsForDumps(const QString &prefix);
