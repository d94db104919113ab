#include "platform/BoundRoutines.h"

#include "platform/FatalReport.h"
#include "platform/Platform.h"

namespace platform {

void EndForMissingRoutine(const char* routine, const authcode::Text& library) {
    ReportFatal("The routine " + authcode::Text(routine) + " could not be found in the library " +
                library + ". The program ends.");
    EndProcess(kMissingRoutineExitCode);
}

}  // namespace platform
