/* authcode_report as this build lays it out: its size and each member's offset, one "NAME VALUE"
 * line each, as in report-layout.txt, which every build must equal. Built with the file's values
 * as EXPECTED_NAME, it also refuses to compile when they differ, so that a build whose programs
 * cannot run here (32-bit Windows where Wine runs no 32-bit programs) is held to it too. */
#include <stddef.h>
#include <stdio.h>

#include "authcode.h"

#define REPORT_MEMBERS(X) \
    X(code)               \
    X(processor_text)     \
    X(groups)             \
    X(hypervisor)         \
    X(hypervisor_vendor)  \
    X(digest)             \
    X(digest_service)

#define EXPECT_OFFSET(member) \
    typedef char              \
        member##_at_its_offset[offsetof(authcode_report, member) == EXPECTED_##member ? 1 : -1];
REPORT_MEMBERS(EXPECT_OFFSET)
typedef char report_of_its_size[sizeof(authcode_report) == EXPECTED_size ? 1 : -1];

#define PRINT_OFFSET(member) \
    printf("%s %u\n", #member, (unsigned)offsetof(authcode_report, member));

int main(void) {
    printf("size %u\n", (unsigned)sizeof(authcode_report));
    REPORT_MEMBERS(PRINT_OFFSET)
    return 0;
}
