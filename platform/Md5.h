// The MD5 message digest of RFC 1321, for machines where the system's cryptographic service is
// missing. Written from the RFC's description; no state outside the Md5Context.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace platform {

using Md5Digest = std::array<std::uint8_t, 16>;

struct Md5Context {
    std::uint32_t state[4];
    std::uint64_t totalBytes;
    std::uint8_t pending[64];
};

void Md5Init(Md5Context& context);
void Md5Update(Md5Context& context, const std::uint8_t* data, std::size_t size);
Md5Digest Md5Final(Md5Context& context);

// One-shot digest of size bytes at data (data may be null when size is 0).
Md5Digest Md5(const std::uint8_t* data, std::size_t size);

}  // namespace platform
