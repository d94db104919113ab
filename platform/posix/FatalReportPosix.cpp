// What a fatal report needs from a POSIX system: standard error and the end of the process.
#include <cstdio>
#include <cstdlib>

#include "platform/FatalReport.h"

namespace platform {

void WriteStandardError(const authcode::Text& text) {
    (void)std::fwrite(text.data(), 1, text.size(), stderr);
}

void EndProcess(int exitCode) { std::exit(exitCode); }

}  // namespace platform
