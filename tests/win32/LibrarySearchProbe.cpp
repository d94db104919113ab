// Loads a library by name, as the system's own libraries do after start-up, with or without the
// programs' restricted search first.
// Usage: library_search_probe.exe restricted|unrestricted NAME.dll
// Prints "restricted: yes|no|skipped" and "loaded: yes|no"; exit 2 for a wrong command line.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "platform/Platform.h"

int main(int argc, char** argv) {
    if (argc != 3 ||
        (std::strcmp(argv[1], "restricted") != 0 && std::strcmp(argv[1], "unrestricted") != 0)) {
        std::fprintf(stderr, "usage: library_search_probe restricted|unrestricted NAME.dll\n");
        return 2;
    }
    if (std::strcmp(argv[1], "restricted") == 0) {
        std::printf("restricted: %s\n", platform::RestrictLibrarySearch() ? "yes" : "no");
    } else {
        std::printf("restricted: skipped\n");
    }
    const HMODULE library = LoadLibraryA(argv[2]);
    std::printf("loaded: %s\n", library != nullptr ? "yes" : "no");
    if (library != nullptr) FreeLibrary(library);
    return 0;
}
