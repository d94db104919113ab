/* Many threads call the library at once, the first call included (the one that binds the
 * digest service): every result must be the first thread's. Run under AddressSanitizer (with
 * its leak check) and helgrind by the tests. Usage: threads_test [THREADS [CALLS]] */
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "authcode.h"

/* One thread's outputs from its first round, with differs set when any later round gave something
   else. */
struct result {
    int status;
    char code[AUTHCODE_CODE_SIZE];
    authcode_report report;
    char json[AUTHCODE_JSON_SIZE];
    int differs;
};

static pthread_barrier_t start;
/* Rounds per thread, taken from argv[2]; the threads only read it. */
static int calls = 3;

/* Status 1000 or 1001 marks a report or JSON call whose status did not match machine_code's, and
   main counts any status of 1000 or more as a failure. */
static void call_all(struct result* r) {
    size_t length;
    r->status = authcode_machine_code(r->code);
    if (authcode_machine_report(&r->report) != r->status) r->status = 1000;
    if (authcode_machine_report_json(r->json, sizeof r->json, &length) != r->status)
        r->status = 1001;
}

static void* run(void* arg) {
    struct result* r = arg;
    struct result again;
    int i;
    /* Everyone waits here, so that the first calls meet. */
    pthread_barrier_wait(&start);
    call_all(r);
    for (i = 1; i < calls; i++) {
        call_all(&again);
        /* The report is compared byte for byte over its whole size. */
        if (again.status != r->status || strcmp(again.code, r->code) != 0 ||
            memcmp(&again.report, &r->report, sizeof again.report) != 0 ||
            strcmp(again.json, r->json) != 0) {
            r->differs = 1;
        }
    }
    return NULL;
}

int main(int argc, char** argv) {
    int threads = argc > 1 ? atoi(argv[1]) : 16, i, failures = 0;
    pthread_t* ids;
    struct result* results;
    if (argc > 2) calls = atoi(argv[2]);
    /* At least two threads are needed, so that first calls can meet at the barrier. */
    if (threads < 2 || calls < 1) {
        fprintf(stderr, "usage: threads_test [THREADS>=2 [CALLS>=1]]\n");
        return 2;
    }
    ids = calloc((size_t)threads, sizeof *ids);
    results = calloc((size_t)threads, sizeof *results);
    if (ids == NULL || results == NULL) return 2;
    /* The barrier counts only the worker threads, so it opens once every one of them has reached
       it, and main never waits on it. */
    pthread_barrier_init(&start, NULL, (unsigned)threads);
    for (i = 0; i < threads; i++) {
        if (pthread_create(&ids[i], NULL, run, &results[i]) != 0) {
            fprintf(stderr, "FAIL: could not start thread %d\n", i);
            return 2;
        }
    }
    for (i = 0; i < threads; i++) pthread_join(ids[i], NULL);
    for (i = 0; i < threads; i++) {
        const struct result* r = &results[i];
        /* A thread fails on a negative status, a mismatch mark, a later round that differed, or
           any output other than thread 0's. */
        if (r->status < 0 || r->status >= 1000 || r->differs || r->status != results[0].status ||
            strcmp(r->code, results[0].code) != 0 ||
            memcmp(&r->report, &results[0].report, sizeof r->report) != 0 ||
            strcmp(r->json, results[0].json) != 0) {
            fprintf(stderr,
                    "FAIL: thread %d got status %d, code %s%s; thread 0 status %d, code %s\n", i,
                    r->status, r->code, r->differs ? " and later other results" : "",
                    results[0].status, results[0].code);
            failures++;
        }
    }
    /* Destroyed only after every thread is joined, so no thread can still be waiting on it. */
    pthread_barrier_destroy(&start);
    printf("%d threads, %d calls each: %s, code %s\n", threads, calls,
           failures ? "results differ" : "every result the same", results[0].code);
    free(ids);
    free(results);
    return failures ? 1 : 0;
}
