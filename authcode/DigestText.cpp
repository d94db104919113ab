#include "authcode/DigestText.h"

#include <algorithm>

#include "authcode/HexText.h"

namespace authcode {

Text HashToHex(const Bytes& data, std::uint32_t algorithmId, std::int32_t digestLength,
               HashFunction hash) {
    const auto digest = hash(data, algorithmId, digestLength);
    if (!digest) return {};
    Bytes output = ZeroBytes(2 * digestLength);
    // The service may deliver fewer bytes than asked for; render only those, and never more
    // than the output has room for.
    const std::size_t count = std::min(digest->size(), output.size() / 2);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t b = (*digest)[i];
        output[2 * i] = static_cast<std::uint8_t>(HexDigit(b >> 4));
        output[2 * i + 1] = static_cast<std::uint8_t>(HexDigit(b));
    }
    return BytesToText(output);
}

Text Md5Text(const Bytes& data, bool upperCase, bool sixteenDigits, HashFunction hash) {
    Text t = HashToHex(data, kCalgMd5, kMd5DigestLength, hash);
    if (!upperCase) t = LowerText(t);
    if (sixteenDigits) return MiddleText(t, 9, 16);
    return t;
}

}  // namespace authcode
