// Digests rendered as hexadecimal text.
#pragma once

#include <cstdint>

#include "authcode/HashFunction.h"
#include "authcode/Text.h"

namespace authcode {

inline constexpr std::int32_t kMd5DigestLength = 16;

// Two upper-case digits per digest byte actually delivered, or the empty text on failure.
Text HashToHex(const Bytes& data, std::uint32_t algorithmId, std::int32_t digestLength,
               HashFunction hash);

// MD5 as 32 digits, or as the 16 digits at positions 9..24 when sixteenDigits is set;
// lower-case letters when upperCase is false. The empty text when the service failed.
Text Md5Text(const Bytes& data, bool upperCase, bool sixteenDigits, HashFunction hash);

}  // namespace authcode
