#include "platform/posix/LibcryptoPosix.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <new>

#include "platform/BoundRoutines.h"
#include "platform/BuiltinDigestService.h"
#include "platform/Platform.h"

namespace platform {

namespace {

constexpr char kSystemLibcrypto[] = "libcrypto.so.3";

// Every routine this program binds, with its signature. One list, so that the pointer, its
// type and the name it is looked up by cannot drift apart.
#define LIBCRYPTO_ROUTINES(X)                                     \
    X(EVP_MD_CTX_new, void* (*)())                                \
    X(EVP_MD_CTX_reset, int (*)(void*))                           \
    X(EVP_MD_CTX_free, void (*)(void*))                           \
    X(EVP_get_digestbyname, const void* (*)(const char*))         \
    X(EVP_MD_get_size, int (*)(const void*))                      \
    X(EVP_DigestInit_ex, int (*)(void*, const void*, void*))      \
    X(EVP_DigestUpdate, int (*)(void*, const void*, std::size_t)) \
    X(EVP_DigestFinal_ex, int (*)(void*, unsigned char*, unsigned int*))

enum class LoadState { NotTried, Loaded, Unavailable };

// Why a library that loaded is not used: it gave no MD5 of the known text (a FIPS configuration
// refuses MD5), or another one than the known digest.
enum class Refusal { None, RefusedMd5, WrongMd5 };

struct Binding {
    const char* soname = kSystemLibcrypto;
    LoadState state = LoadState::NotTried;
    Refusal refusal = Refusal::None;
    void* library = nullptr;
    LIBCRYPTO_ROUTINES(BOUND_ROUTINE_SLOT)
};

// Process-wide, like the loader's own table; used from one thread.
Binding g_binding;

void CheckKnownAnswer();

bool LoadLibcrypto() {
    if (g_binding.state == LoadState::NotTried) {
        // libcrypto executes CPUID while it loads. Where the instruction would fault, loading
        // it would kill the process, so the built-in digest stands in instead.
        if (!ProcessorIdRegisters(0, 0)) {
            g_binding.state = LoadState::Unavailable;
        } else {
            g_binding.library = dlopen(g_binding.soname, RTLD_NOW | RTLD_LOCAL);
            g_binding.state = g_binding.library ? LoadState::Loaded : LoadState::Unavailable;
            if (g_binding.library) CheckKnownAnswer();
        }
    }
    return g_binding.state == LoadState::Loaded;
}

authcode::Text BoundLibraryName() { return g_binding.soname; }

#define CALL(name) RequiredRoutine(g_binding.name, g_binding.library, #name, BoundLibraryName)

// One provider context is one digest context; the hash object is that context once it has
// been initialised for an algorithm.
struct ContextPosix {
    void* digestContext = nullptr;
    int digestSize = 0;
};

bool AcquireContextPosix(void*, std::uint32_t, ServiceHandle* provider) {
    auto* context = new (std::nothrow) ContextPosix;
    if (context == nullptr) return false;
    context->digestContext = CALL(EVP_MD_CTX_new)();
    if (context->digestContext == nullptr) {
        delete context;
        return false;
    }
    *provider = reinterpret_cast<ServiceHandle>(context);
    return true;
}

bool CreateHashPosix(void*, ServiceHandle provider, std::uint32_t algorithmId,
                     ServiceHandle* hash) {
    if (algorithmId != authcode::kCalgMd5) return false;
    auto* context = reinterpret_cast<ContextPosix*>(provider);
    const void* md5 = CALL(EVP_get_digestbyname)("MD5");
    if (md5 == nullptr || CALL(EVP_DigestInit_ex)(context->digestContext, md5, nullptr) != 1) {
        return false;
    }
    context->digestSize = CALL(EVP_MD_get_size)(md5);
    *hash = provider;
    return true;
}

bool HashDataPosix(void*, ServiceHandle hash, const std::uint8_t* data, std::uint32_t count) {
    auto* context = reinterpret_cast<ContextPosix*>(hash);
    return CALL(EVP_DigestUpdate)(context->digestContext, data, count) == 1;
}

bool GetHashValuePosix(void*, ServiceHandle hash, std::uint8_t* buffer, std::uint32_t* count) {
    auto* context = reinterpret_cast<ContextPosix*>(hash);
    // EVP writes the whole digest whatever the buffer; a short buffer is refused beforehand,
    // as the system services on other platforms do.
    if (context->digestSize <= 0 || *count < static_cast<std::uint32_t>(context->digestSize)) {
        return false;
    }
    unsigned int written = 0;
    if (CALL(EVP_DigestFinal_ex)(context->digestContext, buffer, &written) != 1) return false;
    *count = written;
    return true;
}

void DestroyHashPosix(void*, ServiceHandle hash) {
    // Resetting gives back what the initialisation took; the result says nothing we could act on.
    (void)CALL(EVP_MD_CTX_reset)(reinterpret_cast<ContextPosix*>(hash)->digestContext);
}

void ReleaseContextPosix(void*, ServiceHandle provider) {
    auto* context = reinterpret_cast<ContextPosix*>(provider);
    CALL(EVP_MD_CTX_free)(context->digestContext);
    delete context;
}

#undef CALL

// RFC 1321's "message digest" and its MD5.
constexpr char kKnownText[] = "message digest";
constexpr std::uint8_t kKnownDigest[] = {0xF9, 0x6B, 0x69, 0x7D, 0x7C, 0xB7, 0x93, 0x8D,
                                         0x52, 0x5A, 0x2F, 0x31, 0xAA, 0xF1, 0x61, 0xD0};

// The library that just loaded, asked once for a known digest. One that fails or answers wrong
// would give every code as "-" or as another machine's, so the built-in MD5 stands in for it
// and the service's name says why. One that lacks a routine is left as it is: its first use
// names the routine.
void CheckKnownAnswer() {
#define HAS_ROUTINE(name, type) &&BindRoutine(g_binding.name, g_binding.library, #name)
    if (!(true LIBCRYPTO_ROUTINES(HAS_ROUTINE))) return;
#undef HAS_ROUTINE
    const authcode::Bytes text(std::begin(kKnownText), std::end(kKnownText) - 1);
    const std::optional<authcode::Bytes> digest = HashBytesThrough(
        LibcryptoDigestServicePosix(), text, authcode::kCalgMd5, sizeof kKnownDigest);
    if (digest && std::equal(digest->begin(), digest->end(), std::begin(kKnownDigest),
                             std::end(kKnownDigest))) {
        return;
    }
    const char* soname = g_binding.soname;
    // What dlclose says cannot change the outcome: the library is not used either way.
    (void)dlclose(g_binding.library);
    g_binding = Binding{};
    g_binding.soname = soname;
    g_binding.state = LoadState::Unavailable;
    g_binding.refusal = digest ? Refusal::WrongMd5 : Refusal::RefusedMd5;
}

}  // namespace

bool LibcryptoAvailablePosix() { return LoadLibcrypto(); }

const DigestService& LibcryptoDigestServicePosix() {
    static const DigestService service{
        nullptr,           AcquireContextPosix, CreateHashPosix,    HashDataPosix,
        GetHashValuePosix, DestroyHashPosix,    ReleaseContextPosix};
    return service;
}

std::optional<authcode::Text> BindDigestService() {
    if (!LoadLibcrypto()) return std::nullopt;  // the built-in MD5 stands in: nothing to bind
#define BIND_NOW(name, type)                                             \
    if (!BindRoutine(g_binding.name, g_binding.library, #name)) {        \
        return DigestServiceName() + ", which lacks the routine " #name; \
    }
    LIBCRYPTO_ROUTINES(BIND_NOW)
#undef BIND_NOW
    return std::nullopt;
}

void UseCryptoLibraryPosix(const char* soname) {
    ReleaseBoundLibraries();
    g_binding.soname = soname;
}

std::optional<authcode::Bytes> HashBytes(const authcode::Bytes& data, std::uint32_t algorithmId,
                                         std::int32_t digestLength) {
    const DigestService& service =
        LoadLibcrypto() ? LibcryptoDigestServicePosix() : BuiltinDigestService();
    return HashBytesThrough(service, data, algorithmId, digestLength);
}

authcode::Text DigestServiceName() {
    if (LoadLibcrypto()) return DigestServiceNameOf(kSystemLibraryPattern, g_binding.soname);
    switch (g_binding.refusal) {
        case Refusal::RefusedMd5: return DigestServiceNameOf(kRefusedMd5Pattern, g_binding.soname);
        case Refusal::WrongMd5: return DigestServiceNameOf(kWrongMd5Pattern, g_binding.soname);
        case Refusal::None: break;
    }
    return DigestServiceNameOf(kBuiltinPattern, g_binding.soname);
}

void ReleaseBoundLibraries() {
    const char* soname = g_binding.soname;
    if (g_binding.library != nullptr) dlclose(g_binding.library);
    g_binding = Binding{};
    g_binding.soname = soname;
}

}  // namespace platform
