// Preloaded into an updater under test.
//
// VUN_STOP_AT="<when>:<suffix>" stops the process (SIGSTOP) at the first rename() that matches,
// so that the test can kill it at exactly that point of the install: "before:" stops right
// before a rename whose new name ends with the suffix, "after:" right after it, "from:" right
// before a rename whose old name ends with it.
//
// VUN_NO_HARD_LINKS=1 makes link() fail with EPERM, as on file systems without hard links.
// linkat() is left alone: Qt names its unnamed temporary files with it where the file system
// has them, and falls back to named ones where it has not. Every other call goes through.

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

namespace {

bool endsWith(const char *text, const char *suffix)
{
    const size_t textLength = std::strlen(text);
    const size_t suffixLength = std::strlen(suffix);
    return textLength >= suffixLength && std::strcmp(text + textLength - suffixLength, suffix) == 0;
}

// The part of VUN_STOP_AT after "<when>:" when it starts with `when`, else null.
const char *stopSuffix(const char *when)
{
    const char *point = std::getenv("VUN_STOP_AT");
    const size_t length = std::strlen(when);
    if (!point || std::strncmp(point, when, length) != 0 || point[length] != ':'
        || !point[length + 1])
        return nullptr;
    return point + length + 1;
}

bool noHardLinks()
{
    const char *value = std::getenv("VUN_NO_HARD_LINKS");
    return value && std::strcmp(value, "1") == 0;
}

bool stopped = false;

void stopIf(bool match)
{
    if (!stopped && match) {
        stopped = true;
        raise(SIGSTOP);
    }
}

} // namespace

extern "C" int rename(const char *oldName, const char *newName)
{
    using Rename = int (*)(const char *, const char *);
    static const Rename next = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
    const char *before = stopSuffix("before");
    const char *from = stopSuffix("from");
    const char *after = stopSuffix("after");
    stopIf((before && endsWith(newName, before)) || (from && endsWith(oldName, from)));
    const int result = next(oldName, newName);
    const int error = errno;
    stopIf(after && endsWith(newName, after));
    errno = error;
    return result;
}

extern "C" int link(const char *existing, const char *name)
{
    using Link = int (*)(const char *, const char *);
    static const Link next = reinterpret_cast<Link>(dlsym(RTLD_NEXT, "link"));
    if (noHardLinks()) {
        errno = EPERM;
        return -1;
    }
    return next(existing, name);
}
