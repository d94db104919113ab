// The digest service as the library uses it: bound once, by whichever thread calls first, and
// kept for the life of the process.
#pragma once

#include "authcode/DigestText.h"
#include "authcode/Text.h"

namespace library {

struct BoundService {
    authcode::HashFunction hash;  // the platform's service, or one that always fails
    int status;                   // AUTHCODE_OK, or AUTHCODE_ERROR_LIBRARY when it lacks a routine
    authcode::Text name;          // as a report names it
};

// Binds at the first call; later calls, from any thread, only read what it bound.
const BoundService& DigestServiceBoundOnce();

}  // namespace library
