/* Every function of authcode.h from a C89 program, as its users call them. Prints what it got
 * as NAME=VALUE lines for lib_test.py, which compares them with the tool and the reference;
 * checks here what needs no comparison (arguments, sizes, texts) and exits 1 when one fails. */
#include <stdio.h>
#include <string.h>

#include "authcode.h"

static int failures = 0;

static void check(int condition, const char* what) {
    if (!condition) {
        fprintf(stderr, "FAIL: %s\n", what);
        failures++;
    }
}

int main(void) {
    char code[AUTHCODE_CODE_SIZE];
    char json[AUTHCODE_JSON_SIZE];
    char small[8];
    char version[40];
    authcode_report report;
    size_t length = 0, needed = 0;
    int status, report_status, json_status, i;
    static const int statuses[] = {AUTHCODE_OK,
                                   AUTHCODE_NO_PROCESSOR,
                                   AUTHCODE_ERROR_DIGEST,
                                   AUTHCODE_ERROR_LIBRARY,
                                   AUTHCODE_ERROR_BUFFER,
                                   AUTHCODE_ERROR_MEMORY,
                                   AUTHCODE_ERROR_ARGUMENT};

    status = authcode_machine_code(code);
    report_status = authcode_machine_report(&report);
    json_status = authcode_machine_report_json(json, sizeof json, &length);
    printf("status=%d\ncode=%s\n", status, code);
    printf("report_status=%d\nreport_code=%s\nprocessor_text=%s\n", report_status, report.code,
           report.processor_text);
    printf("groups=%08X-%08X-%08X-%08X\nhypervisor=%d\nhypervisor_vendor=%s\n", report.groups[0],
           report.groups[1], report.groups[2], report.groups[3], report.hypervisor,
           report.hypervisor_vendor);
    printf("digest=%s\ndigest_service=%s\n", report.digest, report.digest_service);
    printf("json_status=%d\njson=%s\nversion=%s\n", json_status, json, authcode_version());

    check(status == report_status && status == json_status,
          "the three calls disagree on the status");
    check(length == strlen(json) + 1, "the JSON's length is not its length with the zero byte");
    check(length <= AUTHCODE_JSON_SIZE, "AUTHCODE_JSON_SIZE is too small for the report");

    /* A buffer too small: the size needed, and the empty text rather than a part. */
    check(authcode_machine_report_json(small, sizeof small, &needed) == AUTHCODE_ERROR_BUFFER,
          "a small buffer is not AUTHCODE_ERROR_BUFFER");
    check(needed == length, "a small buffer does not tell the size needed");
    check(small[0] == '\0', "a small buffer is not left empty");
    needed = 0;
    check(
        authcode_machine_report_json(NULL, 0, &needed) == AUTHCODE_ERROR_BUFFER && needed == length,
        "asking the size with no buffer fails");

    /* Null pointers where a buffer is needed. */
    check(authcode_machine_code(NULL) == AUTHCODE_ERROR_ARGUMENT, "a null code buffer is accepted");
    check(authcode_machine_report(NULL) == AUTHCODE_ERROR_ARGUMENT, "a null report is accepted");
    check(authcode_machine_report_json(NULL, 10, &needed) == AUTHCODE_ERROR_ARGUMENT,
          "a null JSON buffer with a size is accepted");

    /* The header's version is the library's. */
    sprintf(version, "%d.%d.%d", AUTHCODE_VERSION_MAJOR, AUTHCODE_VERSION_MINOR,
            AUTHCODE_VERSION_PATCH);
    check(strcmp(version, authcode_version()) == 0,
          "AUTHCODE_VERSION_MAJOR, _MINOR and _PATCH are not authcode_version()");

    /* Every status has its own text; one not listed is said to be unknown. */
    for (i = 0; i < (int)(sizeof statuses / sizeof statuses[0]); i++) {
        const char* text = authcode_status_text(statuses[i]);
        check(text != NULL && text[0] != '\0' && strcmp(text, "unknown status") != 0,
              "a status has no text");
        if (i > 0)
            check(strcmp(text, authcode_status_text(statuses[i - 1])) != 0,
                  "two statuses share a text");
    }
    check(strcmp(authcode_status_text(42), "unknown status") == 0, "an unknown status has a text");
    return failures == 0 ? 0 : 1;
}
