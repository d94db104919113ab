// The tool's exit statuses, once: its manual pages and README list them, and the fleet's
// controller and the compare service read them from tool-contract.json, which the build writes
// from kExitStatuses (tests/exit_statuses_test.py holds the lists to this one).
#pragma once

#include "platform/Platform.h"

namespace cli {

enum class ExitStatus {
    Success = 0,       // the code was printed; with --compare, it is the same as the report's
    DigestFailed = 1,  // the code is "-", or the output could not be written
    Refused = 2,       // a wrong command line, or a report that cannot be read or was edited
    // The cryptographic library lacks a routine: the platform layer ends the process with it.
    MissingRoutine = platform::kMissingRoutineExitCode,
    CodeChanged = 4,  // with --compare: the code differs from the report's
};

struct ExitStatusName {
    ExitStatus status;
    const char* name;  // scripts read it
};

inline constexpr ExitStatusName kExitStatuses[] = {
    {ExitStatus::Success, "success"},          {ExitStatus::DigestFailed, "digest_failed"},
    {ExitStatus::Refused, "refused"},          {ExitStatus::MissingRoutine, "missing_routine"},
    {ExitStatus::CodeChanged, "code_changed"},
};

constexpr int ExitCode(ExitStatus status) { return static_cast<int>(status); }

}  // namespace cli
