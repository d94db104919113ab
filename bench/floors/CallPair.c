/* The library's call after the first against the code's floor, in one process: ROUNDS rounds
 * of CALLS calls each, the two taking turns round by round so that both meet the same state of
 * a shared machine. Prints each round's nanoseconds a call: "OURS FLOOR", one round a line.
 * Usage: call-pair [ROUNDS [CALLS]]   (default 15 rounds of 20000 calls) */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "CodeFloor.h"
#include "authcode.h"

static double Now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1e9 + (double)t.tv_nsec;
}

static double TimeLibrary(long calls) {
    char code[AUTHCODE_CODE_SIZE];
    double start = Now();
    long i;
    for (i = 0; i < calls; ++i) {
        if (authcode_machine_code(code) < 0) exit(1);
    }
    return (Now() - start) / (double)calls;
}

static double TimeFloor(long calls) {
    char code[CODE_FLOOR_SIZE];
    double start = Now();
    long i;
    for (i = 0; i < calls; ++i) {
        if (CodeFloor(code) != 0) exit(1);
    }
    return (Now() - start) / (double)calls;
}

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? atoi(argv[1]) : 15;
    const long calls = argc > 2 ? atol(argv[2]) : 20000;
    char ours[AUTHCODE_CODE_SIZE], floor[CODE_FLOOR_SIZE];
    int round;
    if (rounds < 1 || calls < 1) {
        fprintf(stderr, "usage: call-pair [ROUNDS [CALLS]]\n");
        return 2;
    }
    /* The first calls bind both; they are not timed. Both must make the same code, or the
     * floor is not the floor of this work. */
    if (CodeFloorBind() != 0 || CodeFloor(floor) != 0) return 1;
    if (authcode_machine_code(ours) < 0) {
        fprintf(stderr, "call-pair: the library made no code\n");
        return 1;
    }
    if (strcmp(ours, floor) != 0) {
        fprintf(stderr, "call-pair: the library says %s, the floor %s\n", ours, floor);
        return 1;
    }
    for (round = 0; round < rounds; ++round) {
        const double a = TimeLibrary(calls);
        const double b = TimeFloor(calls);
        printf("%.1f %.1f\n", a, b);
    }
    return 0;
}
