// A stand-in libcrypto.so.3 with every digest routine the program binds. The digests are real
// MD5; the step named in AUTHCODE_FAKE_CRYPTO_FAIL (new, digestbyname, init, update, final)
// fails instead, from the digest numbered AUTHCODE_FAKE_CRYPTO_FAIL_FROM on (1, the first, when
// not set: the check the program makes when it binds the library; 2 lets that check pass). With
// AUTHCODE_FAKE_CRYPTO_LIE set, every digest is AB...AB. When it is unloaded it says how many
// digest contexts were never freed.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/Md5.h"

namespace {

int g_liveContexts = 0;
int g_digestsBegun = 0;  // the current one included

bool FailsAt(const char* step) {
    const char* fail = std::getenv("AUTHCODE_FAKE_CRYPTO_FAIL");
    const char* from = std::getenv("AUTHCODE_FAKE_CRYPTO_FAIL_FROM");
    return fail != nullptr && std::strcmp(fail, step) == 0 &&
           g_digestsBegun >= (from != nullptr ? std::atoi(from) : 1);
}

struct FakeContext {
    platform::Md5Context md5;
};

const char kMd5Marker[] = "MD5";

__attribute__((destructor)) void ReportLiveContexts() {
    std::fprintf(stderr, "fake-libcrypto: %d contexts live at unload\n", g_liveContexts);
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) void* EVP_MD_CTX_new() {
    ++g_digestsBegun;
    if (FailsAt("new")) return nullptr;
    ++g_liveContexts;
    return new FakeContext;
}

__attribute__((visibility("default"))) void EVP_MD_CTX_free(void* context) {
    if (context == nullptr) return;
    --g_liveContexts;
    delete static_cast<FakeContext*>(context);
}

__attribute__((visibility("default"))) int EVP_MD_CTX_reset(void*) { return 1; }

__attribute__((visibility("default"))) const void* EVP_get_digestbyname(const char* name) {
    if (FailsAt("digestbyname") || std::strcmp(name, "MD5") != 0) return nullptr;
    return kMd5Marker;
}

__attribute__((visibility("default"))) int EVP_MD_get_size(const void*) { return 16; }

__attribute__((visibility("default"))) int EVP_DigestInit_ex(void* context, const void*, void*) {
    if (FailsAt("init")) return 0;
    platform::Md5Init(static_cast<FakeContext*>(context)->md5);
    return 1;
}

__attribute__((visibility("default"))) int EVP_DigestUpdate(void* context, const void* data,
                                                            std::size_t count) {
    if (FailsAt("update")) return 0;
    platform::Md5Update(static_cast<FakeContext*>(context)->md5,
                        static_cast<const std::uint8_t*>(data), count);
    return 1;
}

__attribute__((visibility("default"))) int EVP_DigestFinal_ex(void* context, unsigned char* out,
                                                              unsigned int* size) {
    if (FailsAt("final")) return 0;
    const auto digest = platform::Md5Final(static_cast<FakeContext*>(context)->md5);
    std::memcpy(out, digest.data(), digest.size());
    if (std::getenv("AUTHCODE_FAKE_CRYPTO_LIE") != nullptr) std::memset(out, 0xAB, digest.size());
    *size = 16;
    return 1;
}
}
