/*
 * Fits the MD5 routines of Md5.h into the DigestService table, so that HashBytesThrough drives the
 * built-in digest the same way it drives a system service. The provider is a fixed nonzero handle
 * with nothing behind it, so acquiring and releasing it do nothing. Each hash handle is a
 * heap-allocated Md5Context cast to an integer; CreateHashBuiltin makes it and only
 * DestroyHashBuiltin frees it. The table is built once, at the first call, and its self pointer
 * stays null.
 */
#include "platform/BuiltinDigestService.h"

#include <cstring>
#include <new>

#include "platform/Md5.h"
#include "platform/Platform.h"

namespace platform {

namespace {

constexpr ServiceHandle kBuiltinProvider = 1;

bool AcquireBuiltin(void*, std::uint32_t, ServiceHandle* provider) {
    *provider = kBuiltinProvider;
    return true;
}

bool CreateHashBuiltin(void*, ServiceHandle, std::uint32_t algorithmId, ServiceHandle* hash) {
    // Only MD5 is offered, so any other algorithm id fails here and HashBytesThrough releases the
    // provider and returns nothing.
    if (algorithmId != authcode::kCalgMd5) return false;
    // A failed allocation becomes a failed creation rather than an exception thrown through the
    // table.
    auto* context = new (std::nothrow) Md5Context;
    if (context == nullptr) return false;
    Md5Init(*context);
    *hash = reinterpret_cast<ServiceHandle>(context);
    return true;
}

bool HashDataBuiltin(void*, ServiceHandle hash, const std::uint8_t* data, std::uint32_t count) {
    Md5Update(*reinterpret_cast<Md5Context*>(hash), data, count);
    return true;
}

bool GetHashValueBuiltin(void*, ServiceHandle hash, std::uint8_t* buffer, std::uint32_t* count) {
    // Like the system service: a buffer too small for the value is refused, not filled partly.
    if (*count < sizeof(Md5Digest)) return false;
    // Md5Final pads and consumes the context, so a second request would not give the same value;
    // HashBytesThrough asks once and then destroys the hash.
    const Md5Digest digest = Md5Final(*reinterpret_cast<Md5Context*>(hash));
    std::memcpy(buffer, digest.data(), digest.size());
    *count = sizeof(Md5Digest);
    return true;
}

void DestroyHashBuiltin(void*, ServiceHandle hash) { delete reinterpret_cast<Md5Context*>(hash); }

void ReleaseBuiltin(void*, ServiceHandle) {}

}  // namespace

const DigestService& BuiltinDigestService() {
    static const DigestService service{nullptr,         AcquireBuiltin,      CreateHashBuiltin,
                                       HashDataBuiltin, GetHashValueBuiltin, DestroyHashBuiltin,
                                       ReleaseBuiltin};
    return service;
}

std::optional<authcode::Bytes> BuiltinHashBytes(const authcode::Bytes& data,
                                                std::uint32_t algorithmId,
                                                std::int32_t digestLength) {
    return HashBytesThrough(BuiltinDigestService(), data, algorithmId, digestLength);
}

}  // namespace platform
