/*
 * Holds the process-wide reporter and translator: ReportFatal translates the English pattern when
 * a translator is set, fills in the values and passes the text to the reporter.
 */
#include "platform/FatalReport.h"

#include "platform/Platform.h"

namespace platform {

namespace {

void ReportOnStandardError(const authcode::Text& message) {
    WriteStandardError("authcode: " + message + "\n");
}

// Process-wide; the program sets them once at start-up.
FatalReporter g_fatalReporter = ReportOnStandardError;
MessageTranslator g_translate = nullptr;

}  // namespace

void SetFatalReporter(FatalReporter reporter, MessageTranslator translate) {
    // A null reporter brings back the standard-error default, so ReportFatal never calls through a
    // null pointer.
    g_fatalReporter = reporter ? reporter : ReportOnStandardError;
    g_translate = translate;
}

void ReportFatal(const char* pattern, std::initializer_list<std::string_view> values) {
    g_fatalReporter(authcode::Fill(g_translate ? g_translate(pattern) : pattern, values));
}

}  // namespace platform
