// The hex rendering of whatever a service delivers, for any digest length asked for.
#include <cstdio>
#include <cstdlib>

#include "authcode/DigestText.h"
#include "authcode/MachineAuthCode.h"
#include "tests/fuzz/FuzzInput.h"

using namespace authcode;

namespace {

// These globals carry the fuzzer's choices into HashFake, which as a plain function pointer has no
// other way to get them.
bool g_fail = false;
Bytes g_delivered;

// Ignores its data, algorithm and length and either fails or returns the fuzzed bytes. HashToHex
// must therefore cope with a service that delivers more or fewer bytes than it asked for.
std::optional<Bytes> HashFake(const Bytes&, std::uint32_t, std::int32_t) {
    if (g_fail) return std::nullopt;
    return g_delivered;
}

bool IsUpperHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput input(data, size);
    const auto flags = input.Take<std::uint8_t>();
    // Lengths run from -20 to 279, which covers zero and negative lengths as well as lengths
    // beyond the bytes delivered.
    const auto digestLength = static_cast<std::int32_t>(input.Take<std::uint16_t>() % 300) - 20;
    g_fail = (flags & 1) != 0;
    const std::string rest = input.Rest();
    g_delivered.assign(rest.begin(), rest.end());

    const Text hex = HashToHex({}, authcode::kCalgMd5, digestLength, HashFake);
    if (g_fail || digestLength <= 0) {
        FUZZ_CHECK(hex.empty());
    } else {
        // Two hex digits per byte, taken from the shorter of what was delivered and what was
        // asked: 5 bytes delivered with length 16 gives 10 digits.
        const std::size_t count = std::min<std::size_t>(g_delivered.size(), digestLength);
        FUZZ_CHECK(hex.size() == 2 * count);
        for (char c : hex) FUZZ_CHECK(IsUpperHex(c));
    }

    const bool upper = (flags & 2) != 0;
    const bool sixteen = (flags & 4) != 0;
    const Text md5 = Md5Text({}, upper, sixteen, HashFake);
    FUZZ_CHECK(md5.size() <= 32);

    const Text code = AuthCodeFromShortDigest(md5);
    // Whatever Md5Text returns, even an empty text, the code must stay within 13 characters and
    // contain a dash.
    FUZZ_CHECK(code.size() <= 13 && code.find('-') != Text::npos);
    for (char c : code) FUZZ_CHECK(c == '-' || IsUpperHex(c));
    return 0;
}
