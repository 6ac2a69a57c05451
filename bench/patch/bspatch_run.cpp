// bench_bspatch_run <old> <new> <patch>: one call of the updater's patcher.

#include "bspatch.h"

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::fputs("usage: bench_bspatch_run <old> <new> <patch>\n", stderr);
        return 2;
    }
    return bspatch(argv[1], argv[2], argv[3]);
}
