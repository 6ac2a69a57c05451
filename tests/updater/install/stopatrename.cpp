// Preloaded into an updater under test: the first rename() whose new name ends with the text of
// VUN_STOP_AT_RENAME stops the process (SIGSTOP) right before that rename takes place, so that
// the test can kill it at exactly that point of the install. Every other call goes through.

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

extern "C" int rename(const char *oldName, const char *newName)
{
    using Rename = int (*)(const char *, const char *);
    static const Rename next = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
    static bool stopped = false;
    const char *suffix = std::getenv("VUN_STOP_AT_RENAME");
    if (!stopped && suffix && *suffix) {
        const size_t nameLength = std::strlen(newName);
        const size_t suffixLength = std::strlen(suffix);
        if (nameLength >= suffixLength
            && std::strcmp(newName + nameLength - suffixLength, suffix) == 0) {
            stopped = true;
            raise(SIGSTOP);
        }
    }
    return next(oldName, newName);
}
