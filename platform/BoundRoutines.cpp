/*
 * Reports the missing routine and its library, then calls EndProcess, which the library's build
 * turns into a throw.
 */
#include "platform/BoundRoutines.h"

#include "platform/FatalReport.h"
#include "platform/Platform.h"

namespace platform {

void EndForMissingRoutine(const char* routine, const authcode::Text& library) {
    ReportFatal(kMissingRoutinePattern, {routine, library});
    EndProcess(kMissingRoutineExitCode);
}

}  // namespace platform
