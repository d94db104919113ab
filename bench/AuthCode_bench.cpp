// How long the code takes, and how the built-in MD5 compares with the system library's.
// Both digests run through the same step sequence the program uses, so the comparison
// includes what each service costs to set up and give back.
#include <benchmark/benchmark.h>

#include "authcode/MachineAuthCode.h"
#include "lib/authcode.h"
#include "platform/BuiltinDigestService.h"
#include "platform/HashSteps.h"
#include "platform/Platform.h"
#include "platform/posix/LibcryptoPosix.h"

namespace {

authcode::Bytes Input(std::int64_t size) {
    authcode::Bytes data(static_cast<std::size_t>(size));
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 31 + 7);
    return data;
}

void DigestThrough(benchmark::State& state, const platform::DigestService& service) {
    const authcode::Bytes data = Input(state.range(0));
    for (auto _ : state) {
        auto digest = platform::HashBytesThrough(service, data, authcode::kCalgMd5, 16);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_Md5Builtin(benchmark::State& state) {
    DigestThrough(state, platform::BuiltinDigestService());
}

void BM_Md5Libcrypto(benchmark::State& state) {
    if (!platform::LibcryptoAvailablePosix()) {
        state.SkipWithError("libcrypto.so.3 is not available");
        return;
    }
    DigestThrough(state, platform::LibcryptoDigestServicePosix());
}

void BM_MachineAuthCode(benchmark::State& state) {
    for (auto _ : state) {
        auto code = authcode::MachineAuthCode(platform::ProcessorIdRegisters, platform::HashBytes);
        benchmark::DoNotOptimize(code);
    }
}

// The library's call after the first (which bound the service).
void BM_LibraryMachineCode(benchmark::State& state) {
    char code[AUTHCODE_CODE_SIZE];
    if (authcode_machine_code(code) < 0) {
        state.SkipWithError("the library made no code");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(authcode_machine_code(code));
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_Md5Builtin)->Arg(41)->Arg(1 << 20);
BENCHMARK(BM_Md5Libcrypto)->Arg(41)->Arg(1 << 20);
BENCHMARK(BM_MachineAuthCode);
BENCHMARK(BM_LibraryMachineCode);

}  // namespace

BENCHMARK_MAIN();
