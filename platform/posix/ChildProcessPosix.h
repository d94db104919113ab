// Starting a helper program on the user's behalf without ever leaving a zombie behind.
#pragma once

#include <chrono>

#include "authcode/Text.h"

namespace platform {

enum class ChildOutcomePosix {
    NotStarted,    // the program could not be executed (missing, not executable, no memory)
    Failed,        // it ended within the bound with a nonzero status or by a signal
    Succeeded,     // it ended within the bound with status 0
    StillRunning,  // it was still running when the bound ran out; it is reaped when it ends
};

// Starts program (looked up on PATH) with the argument vector {program, argument}, never through
// a shell, and waits at most bound for it to end. A child that outlives the bound is handed to a
// reaper, so the caller never blocks longer than bound and no zombie is left either way.
ChildOutcomePosix RunProgramPosix(const char* program, const authcode::Text& argument,
                                  std::chrono::milliseconds bound);

// How many children outlived their bound and have not ended yet.
int LingeringChildrenPosix();

}  // namespace platform
