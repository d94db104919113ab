// Digests rendered as hexadecimal text.
#pragma once

#include <cstdint>

#include "authcode/Text.h"
#include "platform/Platform.h"

namespace authcode {

inline constexpr std::int32_t kMd5DigestLength = 16;

// How a digest is computed; tests pass a fake, the program the platform's service.
using HashFunction = std::optional<Bytes> (*)(const Bytes& data, std::uint32_t algorithmId,
                                              std::int32_t digestLength);

// Two upper-case digits per digest byte actually delivered, or the empty text on failure.
Text HashToHex(const Bytes& data, std::uint32_t algorithmId, std::int32_t digestLength,
               HashFunction hash = platform::HashBytes);

// MD5 as 32 digits, or as the 16 digits at positions 9..24 when sixteenDigits is set;
// lower-case letters when upperCase is false. The empty text when the service failed.
Text Md5Text(const Bytes& data, bool upperCase, bool sixteenDigits,
             HashFunction hash = platform::HashBytes);

}  // namespace authcode
