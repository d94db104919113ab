/* The library's first call in this process, which binds the digest service, and the second,
 * in nanoseconds: "FIRST SECOND". run-bench starts it many times and takes the medians. */
#include <stdio.h>
#include <time.h>

#include "authcode.h"

static long long now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

int main(void) {
    char code[AUTHCODE_CODE_SIZE];
    long long start = now(), first, second;
    if (authcode_machine_code(code) < 0) return 1;
    first = now() - start;
    start = now();
    if (authcode_machine_code(code) < 0) return 1;
    second = now() - start;
    printf("%lld %lld\n", first, second);
    return 0;
}
