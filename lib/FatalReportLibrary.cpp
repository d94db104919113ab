// The library's end of a fatal report. The programs take theirs from authplatform's archive
// (FatalReportPosix.cpp, FatalReportWin32.cpp): they print and end the process. The library
// defines both routines here, so the linker never takes those members into it: it prints
// nothing and ends no host. Binding everything at the first call (BoundService.cpp) keeps the
// platform from reaching here at all; should it, the call fails with a status.
#include "lib/ContainedEnd.h"
#include "platform/FatalReport.h"

namespace platform {

void WriteStandardError(const authcode::Text&) {}

void EndProcess(int exitCode) { throw library::ProcessWouldEnd{exitCode}; }

}  // namespace platform
