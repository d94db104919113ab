/* A library planted under the name of ours, in the current folder or on LD_LIBRARY_PATH. Loaded,
 * it leaves a mark (the file named by AUTHCODE_PLANT_MARK) and answers with a code of its own. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

__attribute__((constructor)) static void leave_mark(void) {
    const char* path = getenv("AUTHCODE_PLANT_MARK");
    FILE* mark = path != NULL ? fopen(path, "w") : NULL;
    if (mark != NULL) fclose(mark);
}

int authcode_machine_code(char* code) {
    strcpy(code, "PLANTED-CODE");
    return 0;
}
