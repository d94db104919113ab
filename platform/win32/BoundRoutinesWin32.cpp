/*
 * Looks a routine up by name in a loaded library through GetProcAddress, giving null when absent.
 */
#include <windows.h>

#include "platform/BoundRoutines.h"

namespace platform {

void* RoutineAddress(void* library, const char* routine) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), routine));
}

}  // namespace platform
