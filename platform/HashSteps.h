// The one sequence of calls that turns data into a digest through a cryptographic service with
// provider contexts and hash objects. Backends fill a DigestService with their routines; tests
// fill it with fakes that fail at a chosen step.
#pragma once

#include <cstdint>
#include <optional>

#include "authcode/Text.h"

namespace platform {

using ServiceHandle = std::uintptr_t;

// The service's six routines. `self` is handed back to each one untouched.
struct DigestService {
    void* self = nullptr;
    bool (*acquireContext)(void* self, std::uint32_t flags, ServiceHandle* provider) = nullptr;
    bool (*createHash)(void* self, ServiceHandle provider, std::uint32_t algorithmId,
                       ServiceHandle* hash) = nullptr;
    bool (*hashData)(void* self, ServiceHandle hash, const std::uint8_t* data,
                     std::uint32_t count) = nullptr;
    // On entry *count is the buffer's size; on success it is the number of bytes delivered.
    bool (*getHashValue)(void* self, ServiceHandle hash, std::uint8_t* buffer,
                         std::uint32_t* count) = nullptr;
    void (*destroyHash)(void* self, ServiceHandle hash) = nullptr;
    void (*releaseContext)(void* self, ServiceHandle provider) = nullptr;
};

// Flags of the first acquisition: a context that needs no key container.
inline constexpr std::uint32_t kVerifyContextFlags = 0xF0000000u;

// Acquires a context (verify-only first, then plain), creates a hash object, feeds all data at
// once and reads the value into digestLength zeroed bytes. Every path gives back what it
// acquired: the hash object first, then the context.
std::optional<authcode::Bytes> HashBytesThrough(const DigestService& service,
                                                const authcode::Bytes& data,
                                                std::uint32_t algorithmId,
                                                std::int32_t digestLength);

}  // namespace platform
