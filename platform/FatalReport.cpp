#include "platform/FatalReport.h"

#include "platform/Platform.h"

namespace platform {

namespace {

void ReportOnStandardError(const authcode::Text& message) {
    WriteStandardError("authcode: " + message + "\n");
}

// Process-wide; the program sets it once at start-up.
FatalReporter g_fatalReporter = ReportOnStandardError;

}  // namespace

void SetFatalReporter(FatalReporter reporter) {
    g_fatalReporter = reporter ? reporter : ReportOnStandardError;
}

void ReportFatal(const authcode::Text& message) { g_fatalReporter(message); }

}  // namespace platform
