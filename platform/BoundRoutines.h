// Routines of a library bound by name at run time rather than imported, so that a program starts
// where the library or one of its routines is missing. Each backend lists its routines once, as
// X(name, type) lines, and declares a slot per routine with BOUND_ROUTINE_SLOT; the lookup and
// the report of a missing routine are here.
#pragma once

#include <type_traits>

#include "authcode/Text.h"

namespace platform {

// The address of routine in library (an open library's handle), or null where the library lacks
// it. Each backend defines it with the system's own lookup.
void* RoutineAddress(void* library, const char* routine);

// Reports that library lacks routine, then ends the process with kMissingRoutineExitCode.
[[noreturn]] void EndForMissingRoutine(const char* routine, const authcode::Text& library);

// Binds slot to routine in library. False, with the slot empty, when there is no library or it
// lacks the routine.
template <typename Fn>
bool BindRoutine(Fn& slot, void* library, const char* routine) {
    slot = library == nullptr ? nullptr : reinterpret_cast<Fn>(RoutineAddress(library, routine));
    return slot != nullptr;
}

// The routine, looked up at its first call and remembered. A routine the library lacks ends the
// process; libraryName() names the library in that report and is not called otherwise.
template <typename Fn, typename LibraryName>
Fn RequiredRoutine(Fn& slot, void* library, const char* routine, LibraryName libraryName) {
    if (slot == nullptr && !BindRoutine(slot, library, routine)) {
        EndForMissingRoutine(routine, libraryName());
    }
    return slot;
}

}  // namespace platform

// One slot of a routine list: X(name, type) declares a pointer `name` of the function pointer
// type `type`, empty until bound.
#define BOUND_ROUTINE_SLOT(name, type) std::type_identity_t<type> name = nullptr;
