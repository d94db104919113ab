// The built-in MD5 against the system library on many random inputs of random lengths.
// Usage: md5_differential [count] [seed]
#include <cstdio>
#include <cstdlib>
#include <random>

#include "platform/BuiltinDigestService.h"
#include "platform/HashSteps.h"
#include "platform/Platform.h"
#include "platform/posix/LibcryptoPosix.h"

int main(int argc, char** argv) {
    const long count = argc > 1 ? std::atol(argv[1]) : 1000000;
    // With a fixed default seed, runs repeat exactly, and a mismatch message prints the seed and
    // the input's index so that input can be regenerated.
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::atol(argv[2])) : 20261212u;
    // Without the system library there is nothing to compare against, so exit code 2 keeps this
    // apart from a mismatch, which exits with 1.
    if (!platform::LibcryptoAvailablePosix()) {
        std::fprintf(stderr, "md5_differential: libcrypto.so.3 cannot be loaded\n");
        return 2;
    }
    std::mt19937_64 random(seed);
    authcode::Bytes data;
    for (long i = 0; i < count; ++i) {
        // Mostly short inputs, where padding bugs live, and some up to 4096 bytes.
        const std::size_t length = (i % 8 == 0) ? random() % 4097 : random() % 200;
        data.resize(length);
        // Each byte is the low eight bits of a fresh 64-bit draw.
        for (auto& b : data) b = static_cast<std::uint8_t>(random());
        const auto system = platform::HashBytesThrough(platform::LibcryptoDigestServicePosix(),
                                                       data, authcode::kCalgMd5, 16);
        const auto builtin = platform::HashBytesThrough(platform::BuiltinDigestService(), data,
                                                        authcode::kCalgMd5, 16);
        // A failed hash on either side counts as a mismatch, just as differing digests do.
        if (!system || !builtin || *system != *builtin) {
            std::fprintf(stderr, "md5_differential: mismatch on input %ld (%zu bytes, seed %u)\n",
                         i, length, seed);
            return 1;
        }
    }
    std::printf("md5_differential: %ld inputs, built-in MD5 equals libcrypto on all\n", count);
    return 0;
}
