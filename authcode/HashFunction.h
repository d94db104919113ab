// How the code has a digest computed. The core computes none itself: the programs pass the
// platform's cryptographic service, tests a fake, the report reader the built-in MD5.
#pragma once

#include <cstdint>
#include <optional>

#include "authcode/Text.h"

namespace authcode {

// The identifier of MD5 among the cryptographic service's algorithms, as a HashFunction takes it.
inline constexpr std::uint32_t kCalgMd5 = 0x8003;

// The digest of data: at most digestLength bytes as the service delivered them, or nothing when
// the service failed.
using HashFunction = std::optional<Bytes> (*)(const Bytes& data, std::uint32_t algorithmId,
                                              std::int32_t digestLength);

}  // namespace authcode
