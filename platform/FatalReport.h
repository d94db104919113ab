// How the backends report an error the process cannot go on from: through the reporter the
// program set with SetFatalReporter, or on standard error.
#pragma once

#include <initializer_list>
#include <string_view>

#include "authcode/Text.h"

namespace platform {

// Hands the pattern (translated where the program set a translator) filled with values to the
// reporter in place: by default a line "authcode: MESSAGE" on standard error.
void ReportFatal(const char* pattern, std::initializer_list<std::string_view> values);

// Writes text to the process's standard error as it is, where the process has one. Each
// backend defines it with the system's own means.
void WriteStandardError(const authcode::Text& text);

// Ends the process with exitCode after a fatal report. Each backend defines it with the
// system's own means.
[[noreturn]] void EndProcess(int exitCode);

}  // namespace platform
