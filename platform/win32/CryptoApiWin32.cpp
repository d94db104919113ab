/*
 * Presents advapi32's CryptoAPI hashing routines as a DigestService for HashBytes. The library is
 * loaded into the process-wide g_binding at the first call through any *Bound wrapper. It comes
 * from the path set by UseCryptoLibraryWin32, or else from the system directory, and each routine
 * is looked up at its own call through RequiredRoutine. The *Win32 step functions take a
 * CryptoApiWin32 table as their self pointer and only forward to it, so tests can put fakes in
 * place of the system's table. BindDigestService binds all six routines ahead of use and reports a
 * failure as text, while ReleaseBoundLibraries unloads the library and keeps the chosen path.
 */
#include "platform/win32/CryptoApiWin32.h"

#include <string>

#include "platform/BoundRoutines.h"
#include "platform/FatalReport.h"
#include "platform/Platform.h"
#include "platform/win32/SystemLibraryWin32.h"

namespace platform {

namespace {

constexpr char kLibraryName[] = "advapi32.dll";
// Built from kLibraryName alone, so the name stays the same when UseCryptoLibraryWin32 has chosen
// another file.
const authcode::Text kServiceName = DigestServiceNameOf(kSystemServicePattern, kLibraryName);

// Every routine bound by name, in one list, so the slot, its type and the name it is looked
// up by cannot drift apart.
#define CRYPTOAPI_ROUTINES(X)                                  \
    X(CryptAcquireContextA, decltype(&::CryptAcquireContextA)) \
    X(CryptCreateHash, decltype(&::CryptCreateHash))           \
    X(CryptHashData, decltype(&::CryptHashData))               \
    X(CryptGetHashParam, decltype(&::CryptGetHashParam))       \
    X(CryptDestroyHash, decltype(&::CryptDestroyHash))         \
    X(CryptReleaseContext, decltype(&::CryptReleaseContext))

struct BindingWin32 {
    std::string path;  // empty: the system directory's advapi32.dll
    HMODULE library = nullptr;
    CRYPTOAPI_ROUTINES(BOUND_ROUTINE_SLOT)
};

// Process-wide, like the loader's own table; used from one thread.
BindingWin32 g_binding;

// Also given to RequiredRoutine as the library's name in its report, so a report names the test
// override when one is set.
std::string LibraryPathWin32() {
    if (!g_binding.path.empty()) return g_binding.path;
    return SystemLibraryPathWin32(kLibraryName);
}

// Loads at the first need and keeps the handle; a load failure reports the path and the routine
// that asked for it, then ends the process.
HMODULE LibraryWin32(const char* routine) {
    if (g_binding.library == nullptr) {
        const std::string path = LibraryPathWin32();
        g_binding.library = LoadLibraryA(path.c_str());
        if (g_binding.library == nullptr) {
            ReportFatal(kLibraryNotLoadedPattern, {path, routine});
            EndProcess(kMissingRoutineExitCode);
        }
    }
    return g_binding.library;
}

// The handle is fetched through LibraryWin32 on every call, so the first call of any routine also
// loads the library.
#define CALL(name) RequiredRoutine(g_binding.name, LibraryWin32(#name), #name, LibraryPathWin32)

// Each wrapper has the system routine's signature so that it fits a CryptoApiWin32 slot, and
// passes its arguments on unchanged.
BOOL WINAPI AcquireContextBound(HCRYPTPROV* provider, LPCSTR container, LPCSTR providerName,
                                DWORD type, DWORD flags) {
    return CALL(CryptAcquireContextA)(provider, container, providerName, type, flags);
}
BOOL WINAPI CreateHashBound(HCRYPTPROV provider, ALG_ID algorithm, HCRYPTKEY key, DWORD flags,
                            HCRYPTHASH* hash) {
    return CALL(CryptCreateHash)(provider, algorithm, key, flags, hash);
}
BOOL WINAPI HashDataBound(HCRYPTHASH hash, const BYTE* data, DWORD count, DWORD flags) {
    return CALL(CryptHashData)(hash, data, count, flags);
}
BOOL WINAPI GetHashParamBound(HCRYPTHASH hash, DWORD param, BYTE* buffer, DWORD* count,
                              DWORD flags) {
    return CALL(CryptGetHashParam)(hash, param, buffer, count, flags);
}
BOOL WINAPI DestroyHashBound(HCRYPTHASH hash) { return CALL(CryptDestroyHash)(hash); }
BOOL WINAPI ReleaseContextBound(HCRYPTPROV provider, DWORD flags) {
    return CALL(CryptReleaseContext)(provider, flags);
}

#undef CALL

// self is the table that CryptoApiDigestServiceWin32 stored; it is only read through this const
// reference.
const CryptoApiWin32& Api(void* self) { return *static_cast<const CryptoApiWin32*>(self); }

bool AcquireContextWin32(void* self, std::uint32_t flags, ServiceHandle* provider) {
    // Written to *provider only on success, so a failure leaves the caller's handle as it was.
    HCRYPTPROV handle = 0;
    // Empty names rather than null ones: the default key container of the default provider.
    if (!Api(self).acquireContext(&handle, "", "", PROV_RSA_FULL, flags)) return false;
    *provider = handle;
    return true;
}

bool CreateHashWin32(void* self, ServiceHandle provider, std::uint32_t algorithmId,
                     ServiceHandle* hash) {
    HCRYPTHASH handle = 0;
    // Key 0 and flags 0 ask for an unkeyed hash of whatever algorithm id the caller gives.
    if (!Api(self).createHash(provider, algorithmId, 0, 0, &handle)) return false;
    *hash = handle;
    return true;
}

bool HashDataWin32(void* self, ServiceHandle hash, const std::uint8_t* data, std::uint32_t count) {
    return Api(self).hashData(hash, data, count, 0) != FALSE;
}

bool GetHashValueWin32(void* self, ServiceHandle hash, std::uint8_t* buffer, std::uint32_t* count) {
    // In, the buffer's capacity; out, the bytes written. For MD5 with a capacity of 16, 16 come
    // back; a smaller buffer makes the call fail and *count is left unchanged.
    DWORD length = *count;
    if (!Api(self).getHashParam(hash, HP_HASHVAL, buffer, &length, 0)) return false;
    *count = length;
    return true;
}

// Giving back cannot be retried and changes nothing for the caller, so these two results are
// not looked at.
void DestroyHashWin32(void* self, ServiceHandle hash) { (void)Api(self).destroyHash(hash); }

void ReleaseContextWin32(void* self, ServiceHandle provider) {
    (void)Api(self).releaseContext(provider, 0);
}

}  // namespace

const CryptoApiWin32& SystemCryptoApiWin32() {
    // Holds the wrappers rather than the routines themselves, so nothing is loaded until a step
    // first runs.
    static const CryptoApiWin32 api{AcquireContextBound, CreateHashBound,  HashDataBound,
                                    GetHashParamBound,   DestroyHashBound, ReleaseContextBound};
    return api;
}

DigestService CryptoApiDigestServiceWin32(const CryptoApiWin32& api) {
    // DigestService keeps self as a plain pointer; the steps never write through it.
    return DigestService{const_cast<CryptoApiWin32*>(&api),
                         AcquireContextWin32,
                         CreateHashWin32,
                         HashDataWin32,
                         GetHashValueWin32,
                         DestroyHashWin32,
                         ReleaseContextWin32};
}

void UseCryptoLibraryWin32(const char* path) {
    // Unloads first, so the next call loads from the new path; a null path becomes empty, which
    // means the system directory.
    ReleaseBoundLibraries();
    g_binding.path = path ? path : "";
}

std::optional<authcode::Bytes> HashBytes(const authcode::Bytes& data, std::uint32_t algorithmId,
                                         std::int32_t digestLength) {
    // A library or routine that is missing ends the process inside the wrappers, so there is no
    // other digest to fall back on here.
    return HashBytesThrough(CryptoApiDigestServiceWin32(SystemCryptoApiWin32()), data, algorithmId,
                            digestLength);
}

authcode::Text DigestServiceName() {
    (void)LibraryWin32("CryptAcquireContextA");  // ends the process when the library is missing
    return kServiceName;
}

// Unlike LibraryWin32, this gives back a description instead of ending the process, for example
// the service name followed by ", which lacks the routine CryptHashData".
std::optional<authcode::Text> BindDigestService() {
    if (g_binding.library == nullptr) {
        const std::string path = LibraryPathWin32();
        g_binding.library = LoadLibraryA(path.c_str());
        if (g_binding.library == nullptr)
            return kServiceName + (", which could not be loaded from " + path);
    }
#define BIND_NOW(name, type)                                        \
    if (!BindRoutine(g_binding.name, g_binding.library, #name)) {   \
        return kServiceName + (", which lacks the routine " #name); \
    }
    // Stops at the first routine missing, in the list's order.
    CRYPTOAPI_ROUTINES(BIND_NOW)
#undef BIND_NOW
    return std::nullopt;
}

void ReleaseBoundLibraries() {
    // The path is moved out and put back so that a test's choice of library outlives the reset,
    // which clears every routine slot.
    std::string path = std::move(g_binding.path);
    // A library that will not unload is no reason to stop the shutdown.
    if (g_binding.library != nullptr) (void)FreeLibrary(g_binding.library);
    g_binding = BindingWin32{};
    g_binding.path = std::move(path);
}

}  // namespace platform
