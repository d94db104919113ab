// The text operations on any bytes and any counts: results stay inside the text and keep the
// lengths the operations promise.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "authcode/Text.h"
#include "tests/fuzz/FuzzInput.h"

using namespace authcode;

// Takes n and start as two 32-bit integers from the input and the remaining bytes as the text,
// then checks each operation against lengths worked out here from those three.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput input(data, size);
    const auto n = input.Take<std::int32_t>();
    const auto start = input.Take<std::int32_t>();
    const Text text = input.Rest();
    const auto length = static_cast<std::int64_t>(text.size());
    // n clamped to 0..length, in 64 bits so that text.size() is not narrowed: n = -5 gives 0, and
    // n = 9 on a 4-byte text gives 4.
    const std::int64_t expectedPart = std::clamp<std::int64_t>(n, 0, length);

    const Text left = LeftText(text, n);
    FUZZ_CHECK(static_cast<std::int64_t>(left.size()) == expectedPart);
    // left must be a prefix of the text.
    FUZZ_CHECK(text.compare(0, left.size(), left) == 0);

    const Text right = RightText(text, n);
    FUZZ_CHECK(static_cast<std::int64_t>(right.size()) == expectedPart);
    // right must be a suffix: it is compared starting at size minus its own size.
    FUZZ_CHECK(text.compare(text.size() - right.size(), right.size(), right) == 0);

    const Text middle = MiddleText(text, start, n);
    // start counts from 1, so MiddleText must be empty whenever start lies outside 1..length or n
    // is not positive.
    if (start < 1 || start > length || n <= 0) {
        FUZZ_CHECK(middle.empty());
    } else {
        // Otherwise the part stops at the text's end: start 3, n 10 and length 5 give min(10, 3) =
        // 3 bytes, starting at index 2.
        const std::int64_t expected = std::min<std::int64_t>(n, length - start + 1);
        FUZZ_CHECK(static_cast<std::int64_t>(middle.size()) == expected);
        FUZZ_CHECK(text.compare(static_cast<std::size_t>(start - 1), middle.size(), middle) == 0);
    }

    const Text upper = UpperText(text);
    const Text lower = LowerText(text);
    FUZZ_CHECK(upper.size() == text.size() && lower.size() == text.size());
    // Only ASCII letters change, each into its other case; nothing else moves.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const auto u = static_cast<unsigned char>(upper[i]);
        const auto l = static_cast<unsigned char>(lower[i]);
        // 0x20 is the distance between an ASCII lower-case letter and its upper-case form.
        FUZZ_CHECK(u == c || (c >= 'a' && c <= 'z' && u == c - 0x20));
        FUZZ_CHECK(l == c || (c >= 'A' && c <= 'Z' && l == c + 0x20));
    }
    FUZZ_CHECK(UpperText(upper) == upper);

    const Bytes bytes = TextToBytes(text);
    FUZZ_CHECK(bytes.size() == text.size());
    const Text back = BytesToText(bytes);
    // back must equal the text up to its first zero byte, or the whole text when find gives npos,
    // which the min caps at size.
    FUZZ_CHECK(back == text.substr(0, std::min(text.size(), text.find('\0'))));

    FUZZ_CHECK(ConcatText({left, text, right}).size() == left.size() + text.size() + right.size());
    // In C++, n % 4096 keeps the sign of n, so it lies in -4095..4095, and the expected size
    // clamps negative values to 0.
    FUZZ_CHECK(ZeroBytes(static_cast<std::int32_t>(n % 4096)).size() ==
               static_cast<std::size_t>(std::max(0, n % 4096)));
    return 0;
}
