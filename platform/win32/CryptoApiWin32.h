// The system's cryptographic service (CryptoAPI in advapi32.dll), bound by name at the first
// call of each routine. Backend-private: the program reaches it through platform::HashBytes;
// tests reach it here to put fakes in place of the system's routines.
#pragma once

#include <windows.h>
#include <wincrypt.h>

#include "platform/HashSteps.h"

namespace platform {

// The six routines the digest steps call, with the system's signatures.
struct CryptoApiWin32 {
    decltype(&::CryptAcquireContextA) acquireContext = nullptr;
    decltype(&::CryptCreateHash) createHash = nullptr;
    decltype(&::CryptHashData) hashData = nullptr;
    decltype(&::CryptGetHashParam) getHashParam = nullptr;
    decltype(&::CryptDestroyHash) destroyHash = nullptr;
    decltype(&::CryptReleaseContext) releaseContext = nullptr;
};

// The system's routines: each looks itself up in the library at its first call and remembers
// the address. A library or routine that cannot be found ends the process after a report.
const CryptoApiWin32& SystemCryptoApiWin32();

// The routines in the shape the shared digest steps call them. `api` must outlive the result.
DigestService CryptoApiDigestServiceWin32(const CryptoApiWin32& api);

// Which library to bind instead of the system's advapi32.dll (tests only; a full path).
// An empty path returns to the system's. Gives back what was bound.
void UseCryptoLibraryWin32(const char* path);

}  // namespace platform
