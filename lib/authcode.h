/* authcode.h: this computer's authentication code for the quotation interface service, for
 * programs in C (C89 and later), C++ and any language that calls C.
 *
 * Every function may be called from any thread at any time: nothing is set up before the first
 * call and nothing is released after the last. The caller owns every buffer; the library keeps
 * no pointer to it, allocates nothing the caller must free, never prints, never ends the
 * process. The system's digest service is bound at the first call and kept. A fork() in another
 * thread waits until no call is inside the digest service, so the child finds it whole.
 *
 * Each function returns a status: 0 or above means the result is there, below 0 an error
 * (authcode_status_text says which, in English). */
#ifndef AUTHCODE_H
#define AUTHCODE_H

#include <limits.h>
#include <stddef.h>

/* The report's 32-bit members are unsigned int, which has 32 bits on every system the library is
 * built for (Linux and Windows, x86 and x86-64), so that the struct has one layout everywhere. */
#if UINT_MAX != 0xFFFFFFFFu
#error "authcode.h needs an unsigned int of 32 bits"
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The version of this header, as authcode_version() gives the library's: "1.0.0". */
#define AUTHCODE_VERSION_MAJOR 1
#define AUTHCODE_VERSION_MINOR 0
#define AUTHCODE_VERSION_PATCH 0

/* Statuses. */
#define AUTHCODE_OK 0
/* Not an error: the processor could not be asked (the identification instruction is missing or
 * disabled), so the code was made from the suffix alone, as the programs make and show it. */
#define AUTHCODE_NO_PROCESSOR 1
/* The digest service failed: the code is "-", as the window shows it. */
#define AUTHCODE_ERROR_DIGEST (-1)
/* The system's cryptographic library is present but cannot be used (it lacks a routine): the
 * code is "-"; digest_service in the report names the library and the routine. */
#define AUTHCODE_ERROR_LIBRARY (-2)
/* The buffer is too small; *length tells the size that is needed. */
#define AUTHCODE_ERROR_BUFFER (-3)
/* Memory ran out. */
#define AUTHCODE_ERROR_MEMORY (-4)
/* A null pointer where a buffer is needed. */
#define AUTHCODE_ERROR_ARGUMENT (-5)

/* Sizes, each with its terminating zero byte. */
#define AUTHCODE_CODE_SIZE 14           /* "XXXXXX-XXXXXX" */
#define AUTHCODE_PROCESSOR_TEXT_SIZE 36 /* "BFEBFBFF-000906EA-00000000-00000000" */
#define AUTHCODE_DIGEST_SIZE 33         /* 32 upper-case hexadecimal digits */
#define AUTHCODE_VENDOR_SIZE 13         /* "KVMKVMKVM", "Microsoft Hv" */
#define AUTHCODE_SERVICE_SIZE 128       /* "system library libcrypto.so.3" */
#define AUTHCODE_JSON_SIZE 4096         /* always enough for authcode_machine_report_json */

/* Writes this computer's code, "XXXXXX-XXXXXX" and a zero byte, into code. On
 * AUTHCODE_ERROR_DIGEST and AUTHCODE_ERROR_LIBRARY it writes "-", the failed code the window
 * shows; on AUTHCODE_ERROR_MEMORY the empty text. */
int authcode_machine_code(char code[AUTHCODE_CODE_SIZE]);

/* What the code was made of, from one reading of the processor. Members are never changed
 * within libauthcode.so.1 / authcode.dll; newer facts come as new functions. The same size and
 * offsets on Linux x86-64 and 32-bit and x86-64 Windows: 248 bytes, groups at 52. */
typedef struct authcode_report {
    char code[AUTHCODE_CODE_SIZE];                     /* as authcode_machine_code writes it */
    char processor_text[AUTHCODE_PROCESSOR_TEXT_SIZE]; /* "" when the processor was not asked */
    unsigned int groups[4]; /* leaf 1 EDX, leaf 1 EAX, leaf 3 EDX, leaf 3 ECX; 0 when not asked */
    int hypervisor;         /* 1 reported, 0 not reported, -1 the processor was not asked */
    char hypervisor_vendor[AUTHCODE_VENDOR_SIZE]; /* "" when none is reported */
    char digest[AUTHCODE_DIGEST_SIZE];            /* "" when the service failed */
    char digest_service[AUTHCODE_SERVICE_SIZE];   /* which service computed the digest */
} authcode_report;

/* Fills report; the status is that of authcode_machine_code. */
int authcode_machine_report(authcode_report* report);

/* Writes the report as one JSON object, the same as "authcode-cli --json" prints (without its
 * newline), with a zero byte, into buffer of size bytes. *length (when length is not null)
 * receives the JSON's length with the zero byte: on AUTHCODE_ERROR_BUFFER the size needed.
 * A buffer of AUTHCODE_JSON_SIZE bytes is always enough. On AUTHCODE_ERROR_DIGEST and
 * AUTHCODE_ERROR_LIBRARY the report is written too, with the code "-". */
int authcode_machine_report_json(char* buffer, size_t size, size_t* length);

/* The library's version, such as "1.0.0"; a text that lives as long as the process. */
const char* authcode_version(void);

/* What a status means, in English, such as "the digest service failed"; a text that lives as
 * long as the process ("unknown status" for a value not listed above). */
const char* authcode_status_text(int status);

#ifdef __cplusplus
}
#endif

#endif /* AUTHCODE_H */
