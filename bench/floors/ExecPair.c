/* Two programs from exec to exit, taking turns: A B A B ..., so that both meet the same state
 * of a shared machine. Each run's wall time is read just before the start and just after the
 * child is reaped; its peak resident set is the kernel's account of the finished child. Their
 * output goes to /dev/null. Prints one line a pair of runs: "A_US A_KIB B_US B_KIB".
 * Usage: exec-pair RUNS PROGRAM_A PROGRAM_B   (one unmeasured run of each comes first) */
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>

extern char** environ;

static double NowUs(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1e6 + (double)t.tv_nsec / 1e3;
}

/* One run of program; its wall time in microseconds and peak RSS in KiB. 0 on a clean exit. */
static int Run(const char* program, double* us, long* kib) {
    char* argv[2];
    posix_spawn_file_actions_t actions;
    struct rusage usage;
    pid_t pid;
    int status = 0, spawned;
    double start;
    argv[0] = (char*)program;
    argv[1] = NULL;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    start = NowUs();
    spawned = posix_spawn(&pid, program, &actions, NULL, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        fprintf(stderr, "exec-pair: cannot start %s\n", program);
        return -1;
    }
    if (wait4(pid, &status, 0, &usage) != pid) return -1;
    *us = NowUs() - start;
    *kib = usage.ru_maxrss;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        fprintf(stderr, "exec-pair: %s did not end with status 0\n", program);
        return -1;
    }
    return 0;
}

int main(int argc, char** argv) {
    double aUs, bUs;
    long aKib, bKib;
    int runs, i;
    if (argc != 4 || (runs = atoi(argv[1])) < 1) {
        fprintf(stderr, "usage: exec-pair RUNS PROGRAM_A PROGRAM_B\n");
        return 2;
    }
    if (Run(argv[2], &aUs, &aKib) != 0 || Run(argv[3], &bUs, &bKib) != 0) return 1;
    for (i = 0; i < runs; ++i) {
        if (Run(argv[2], &aUs, &aKib) != 0 || Run(argv[3], &bUs, &bKib) != 0) return 1;
        printf("%.0f %ld %.0f %ld\n", aUs, aKib, bUs, bKib);
    }
    return 0;
}
