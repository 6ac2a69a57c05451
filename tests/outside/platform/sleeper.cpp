/*
 * Prints the id of the child it starts, if given a program, then "ready", and sleeps until a
 * signal ends it.
 */
#include <cstdio>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc > 1) {
        const pid_t child = fork();
        if (child == 0) {
            execv(argv[1], argv + 1);
            _exit(127);
        }
        std::printf("%d\n", int(child));
    }
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;)
        pause();
}
