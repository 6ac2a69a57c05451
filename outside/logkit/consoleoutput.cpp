/*
 * Writes one log line to stderr, with a bracketed prefix when metadata is given and as bare text
 * otherwise.
 */
#include "logkit.h"

#include <cstdio>
#include <cstring>

namespace LogKit {

namespace {

const char *levelName(int level)
{
    static const char *const names[] = { "V", "D", "I", "W", "E", "F" };
    return level >= Verbose && level <= Fatal ? names[level] : "N";
}

const char *baseName(const char *path)
{
    if (!path)
        return "";
    const char *slash = std::strrchr(path, '/');
    const char *backslash = std::strrchr(path, '\\');
    // The later of the two separators wins, so mixed paths work too: "src/a\b.cpp" gives "b.cpp".
    const char *last = slash > backslash ? slash : backslash;
    return last ? last + 1 : path;
}

} // namespace

void consoleOutput(const LineInfo *info, const char *text)
{
    if (!text)
        text = "";
    // One fprintf per line so that lines of different threads do not interleave.
    if (info) {
        std::fprintf(stderr, "[%s][%s][%s:%d, %s] %s\n", levelName(info->level),
                     info->tag ? info->tag : "", baseName(info->fileName), info->line,
                     info->functionName ? info->functionName : "", text);
    } else {
        const size_t length = std::strlen(text);
        // Adds a newline just where the text does not end in one; an empty text prints a single
        // newline.
        std::fprintf(stderr, "%s%s", text, length && text[length - 1] == '\n' ? "" : "\n");
    }
}

} // namespace LogKit
