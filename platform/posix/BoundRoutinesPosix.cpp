/*
 * Resolves routines in libraries bound by name through dlsym.
 */
#include <dlfcn.h>

#include "platform/BoundRoutines.h"

namespace platform {

void* RoutineAddress(void* library, const char* routine) { return dlsym(library, routine); }

}  // namespace platform
