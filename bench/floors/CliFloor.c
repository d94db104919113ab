/* The command-line tool's floor: binds libcrypto by name, reads the two leaves, hashes, prints
 * the code. authcode-cli is timed against it from exec to exit. */
#include <stdio.h>

#include "CodeFloor.h"

int main(void) {
    char code[CODE_FLOOR_SIZE];
    if (CodeFloorBind() != 0 || CodeFloor(code) != 0) return 1;
    return puts(code) < 0;
}
