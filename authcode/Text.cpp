/*
 * Implements the 1-based, clamping substring, concatenation, case and byte conversions behind
 * Text. Out-of-range counts and positions give a shorter or empty result, and one shared scan
 * keeps double-byte characters intact in both case conversions.
 */
#include "authcode/Text.h"

#include <algorithm>
#include <cstring>

namespace authcode {

namespace {

std::int32_t LengthOf(std::string_view text) { return static_cast<std::int32_t>(text.size()); }

// The one scan both case conversions share: from..to is the ASCII range that changes.
Text ConvertAsciiCase(std::string_view text, unsigned char from, unsigned char to, int delta) {
    Text out(text);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto byte = static_cast<unsigned char>(out[i]);
        if (byte >= 0x80) {
            // Skipping keeps a trail byte that happens to be an ASCII letter from being converted;
            // a lead byte at the very end simply ends the loop.
            ++i;  // the trail byte of a double-byte character is never converted
        } else if (byte >= from && byte <= to) {
            out[i] = static_cast<char>(byte + delta);
        }
    }
    return out;
}

}  // namespace

Text LeftText(std::string_view text, std::int32_t n) {
    if (n <= 0) return {};
    // Clamped to the text's length: LeftText("ABC", 5) gives "ABC".
    return Text(text.substr(0, static_cast<std::size_t>(std::min(n, LengthOf(text)))));
}

Text RightText(std::string_view text, std::int32_t n) {
    if (n <= 0) return {};
    const auto count = static_cast<std::size_t>(std::min(n, LengthOf(text)));
    return Text(text.substr(text.size() - count));
}

Text MiddleText(std::string_view text, std::int32_t start, std::int32_t n) {
    const std::int32_t length = LengthOf(text);
    if (start < 1 || start > length || n <= 0) return {};
    // start + n - 1 may overflow for large n; the remaining length bounds the count instead.
    const std::int32_t count = std::min(n, length - start + 1);
    return Text(text.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(count)));
}

Text ConcatText(std::initializer_list<std::string_view> parts) {
    std::size_t total = 0;
    for (auto part : parts) total += part.size();
    Text out;
    out.reserve(total);
    for (auto part : parts) out.append(part);
    return out;
}

Text UpperText(std::string_view text) { return ConvertAsciiCase(text, 'a', 'z', -0x20); }

Text LowerText(std::string_view text) { return ConvertAsciiCase(text, 'A', 'Z', +0x20); }

Bytes TextToBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

Text BytesToText(const Bytes& bytes) {
    // Stops at the first zero byte, so a ZeroBytes buffer filled only in part yields just its
    // filled part.
    const auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
    return Text(bytes.begin(), end);
}

Bytes ZeroBytes(std::int32_t n) {
    if (n <= 0) return {};
    return Bytes(static_cast<std::size_t>(n), 0);
}

}  // namespace authcode
