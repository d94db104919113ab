/* fork() while other threads make the library's first call (the one that binds the digest
 * service): the child must get the code as well, never wait for good. Each round is a process
 * of its own that has not called the library yet; in it, threads make their first calls while
 * the round's main thread forks after a spin that grows with the round, so that the forks fall
 * before, within and after the binding. Usage: fork_test [ROUNDS [THREADS]] */
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include "authcode.h"

static pthread_barrier_t start;

static void* first_call(void* code) {
    pthread_barrier_wait(&start);
    if (authcode_machine_code(code) < 0) strcpy(code, "failed");
    return NULL;
}

/* The child's code through a pipe; "failed" when it could not make one. */
static int forked_code(char code[AUTHCODE_CODE_SIZE]) {
    int ends[2];
    pid_t child;
    int status;
    if (pipe(ends) != 0) return -1;
    child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        char got[AUTHCODE_CODE_SIZE];
        if (authcode_machine_code(got) < 0) strcpy(got, "failed");
        _exit(write(ends[1], got, sizeof got) == (ssize_t)sizeof got ? 0 : 1);
    }
    close(ends[1]);
    memset(code, 0, AUTHCODE_CODE_SIZE);
    if (read(ends[0], code, AUTHCODE_CODE_SIZE) != AUTHCODE_CODE_SIZE) strcpy(code, "none");
    close(ends[0]);
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0
               ? 0
               : -1;
}

static int round_of(int round, int threads) {
    pthread_t ids[64];
    char codes[64][AUTHCODE_CODE_SIZE], child[AUTHCODE_CODE_SIZE], after[AUTHCODE_CODE_SIZE];
    volatile unsigned long spin;
    int i, ok;
    pthread_barrier_init(&start, NULL, (unsigned)threads + 1);
    for (i = 0; i < threads; i++) pthread_create(&ids[i], NULL, first_call, codes[i]);
    pthread_barrier_wait(&start);
    for (spin = 0; spin < (unsigned long)round * 2000; spin++) {
    }
    ok = forked_code(child) == 0;
    for (i = 0; i < threads; i++) pthread_join(ids[i], NULL);
    /* And a child forked once the binding is made. */
    ok = ok && forked_code(after) == 0;
    for (i = 0; i < threads; i++) ok = ok && strcmp(codes[i], codes[0]) == 0;
    ok = ok && strcmp(child, codes[0]) == 0 && strcmp(after, codes[0]) == 0 &&
         strcmp(codes[0], "failed") != 0;
    if (!ok)
        fprintf(stderr, "FAIL: round %d: the threads' code %s, the children's %s and %s\n", round,
                codes[0], child, after);
    return ok ? 0 : 1;
}

int main(int argc, char** argv) {
    int rounds = argc > 1 ? atoi(argv[1]) : 40, threads = argc > 2 ? atoi(argv[2]) : 4;
    int round, failures = 0;
    if (rounds < 1 || threads < 1 || threads > 64) {
        fprintf(stderr, "usage: fork_test [ROUNDS>=1 [THREADS 1-64]]\n");
        return 2;
    }
    for (round = 0; round < rounds; round++) {
        int status;
        pid_t pid = fork();
        if (pid < 0) return 2;
        if (pid == 0) _exit(round_of(round, threads));
        if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            failures++;
    }
    printf("%d rounds of %d threads with a fork in their first calls: %s\n", rounds, threads,
           failures ? "children failed" : "every child got the code");
    return failures ? 1 : 0;
}
