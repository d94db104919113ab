// The system's libcrypto, bound by name at first use. Backend-private: the program reaches it
// only through platform::HashBytes; tests reach it here to compare it with the built-in MD5.
#pragma once

#include "platform/HashSteps.h"

namespace platform {

// Whether the library could be loaded in this process (tries once, at the first call).
bool LibcryptoAvailablePosix();

// The library's digest routines as a DigestService. Only valid when LibcryptoAvailablePosix().
const DigestService& LibcryptoDigestServicePosix();

// Which shared object to bind instead of the system's (tests only). Gives back what was bound.
void UseCryptoLibraryPosix(const char* soname);

}  // namespace platform
