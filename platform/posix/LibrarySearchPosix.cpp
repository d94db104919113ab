#include "platform/Platform.h"

namespace platform {

// Nothing to do: the loader looks in the program's folder only for an $ORIGIN run path; none here.
bool RestrictLibrarySearch() { return true; }

}  // namespace platform
