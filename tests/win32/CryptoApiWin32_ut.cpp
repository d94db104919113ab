#include "platform/win32/CryptoApiWin32.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "authcode/DigestText.h"
#include "platform/Platform.h"

namespace platform {
namespace {

enum class Step { None, FirstAcquire, BothAcquires, CreateHash, HashData, GetHashParam };

// The system routines' stand-ins keep their state here: they have no `self` to carry it.
struct FakeCryptoState {
    Step failAt = Step::None;
    std::vector<std::string> calls;
    // Flags of each acquire call; its size also counts the acquires, which FakeAcquire uses to
    // fail only the first one.
    std::vector<DWORD> acquireFlags;
    // Starts true and is ANDed by every acquire, so a single call with a null or non-empty
    // container or name, or another provider type, leaves it false for the rest of the case.
    bool namesWereEmptyTexts = true;
    DWORD hashedCount = 0;
    DWORD requestedLength = 0;
} g_fake;

constexpr HCRYPTPROV kProvider = 0x1234;
constexpr HCRYPTHASH kHash = 0x5678;

BOOL WINAPI FakeAcquire(HCRYPTPROV* provider, LPCSTR container, LPCSTR name, DWORD type,
                        DWORD flags) {
    g_fake.calls.push_back("acquire");
    g_fake.acquireFlags.push_back(flags);
    g_fake.namesWereEmptyTexts &=
        container && !*container && name && !*name && type == PROV_RSA_FULL;
    // The flag was pushed just above, so the first call sees size 1 and the retry sees 2.
    const bool fails = g_fake.failAt == Step::BothAcquires ||
                       (g_fake.failAt == Step::FirstAcquire && g_fake.acquireFlags.size() == 1);
    if (fails) return FALSE;
    *provider = kProvider;
    return TRUE;
}
BOOL WINAPI FakeCreateHash(HCRYPTPROV provider, ALG_ID algorithm, HCRYPTKEY key, DWORD flags,
                           HCRYPTHASH* hash) {
    g_fake.calls.push_back("create");
    // Anything other than the expected provider, MD5, no key and no flags makes creation fail, so
    // a wrong call shows up as a failed digest.
    if (provider != kProvider || algorithm != CALG_MD5 || key != 0 || flags != 0) return FALSE;
    if (g_fake.failAt == Step::CreateHash) return FALSE;
    *hash = kHash;
    return TRUE;
}
BOOL WINAPI FakeHashData(HCRYPTHASH hash, const BYTE*, DWORD count, DWORD flags) {
    g_fake.calls.push_back("hash");
    g_fake.hashedCount = count;
    return hash == kHash && flags == 0 && g_fake.failAt != Step::HashData;
}
BOOL WINAPI FakeGetHashParam(HCRYPTHASH hash, DWORD param, BYTE* buffer, DWORD* count,
                             DWORD flags) {
    g_fake.calls.push_back("get");
    g_fake.requestedLength = *count;
    if (hash != kHash || param != HP_HASHVAL || flags != 0 || g_fake.failAt == Step::GetHashParam) {
        return FALSE;
    }
    // Writes at most 16 bytes and never more than the offered length, then reports 16 as the
    // digest size whatever was offered.
    for (DWORD i = 0; i < 16 && i < *count; ++i) buffer[i] = static_cast<BYTE>(0xA0 + i);
    *count = 16;
    return TRUE;
}
BOOL WINAPI FakeDestroyHash(HCRYPTHASH hash) {
    g_fake.calls.push_back(hash == kHash ? "destroy" : "destroy?");
    return TRUE;
}
BOOL WINAPI FakeReleaseContext(HCRYPTPROV provider, DWORD flags) {
    g_fake.calls.push_back(provider == kProvider && flags == 0 ? "release" : "release?");
    return TRUE;
}

const CryptoApiWin32 kFakeApi{FakeAcquire,      FakeCreateHash,  FakeHashData,
                              FakeGetHashParam, FakeDestroyHash, FakeReleaseContext};

TEST(CryptoApiWin32Test, EachFailingStepGivesBackWhatWasAcquired) {
    struct Case {
        Step failAt;
        bool succeeds;
        std::vector<std::string> calls;
    };
    using V = std::vector<std::string>;
    // Each row gives the exact calls expected. A failure at HashData destroys the hash and
    // releases the provider, while a failure at CreateHash only releases the provider, because no
    // hash exists yet.
    const Case cases[] = {
        {Step::None, true, V{"acquire", "create", "hash", "get", "destroy", "release"}},
        {Step::FirstAcquire, true,
         V{"acquire", "acquire", "create", "hash", "get", "destroy", "release"}},
        {Step::BothAcquires, false, V{"acquire", "acquire"}},
        {Step::CreateHash, false, V{"acquire", "create", "release"}},
        {Step::HashData, false, V{"acquire", "create", "hash", "destroy", "release"}},
        {Step::GetHashParam, false, V{"acquire", "create", "hash", "get", "destroy", "release"}},
    };
    const DigestService service = CryptoApiDigestServiceWin32(kFakeApi);
    for (const Case& c : cases) {
        // Whole reset per case: leftovers from the previous case would break the comparison of the
        // call lists.
        g_fake = FakeCryptoState{};
        g_fake.failAt = c.failAt;
        const auto digest = HashBytesThrough(service, authcode::Bytes(41, 'x'), CALG_MD5, 16);
        const int step = static_cast<int>(c.failAt);
        EXPECT_EQ(digest.has_value(), c.succeeds) << "step " << step;
        EXPECT_EQ(g_fake.calls, c.calls) << "step " << step;
        ASSERT_FALSE(g_fake.acquireFlags.empty());
        // The first acquire must use 0xF0000000 and any second one 0, whichever step fails.
        EXPECT_EQ(g_fake.acquireFlags[0], 0xF0000000u) << "step " << step;
        if (g_fake.acquireFlags.size() > 1) {
            EXPECT_EQ(g_fake.acquireFlags[1], 0u);
        }
        EXPECT_TRUE(g_fake.namesWereEmptyTexts) << "step " << step;
        if (c.succeeds) {
            EXPECT_EQ(g_fake.hashedCount, 41u);
            EXPECT_EQ(g_fake.requestedLength, 16u);
            EXPECT_EQ(digest->size(), 16u);
        }
    }
}

// Wine and Windows both ship the service; these are the digests RFC 1321 gives.
TEST(CryptoApiWin32Test, SystemServiceGivesTheRfcDigests) {
    // The second argument differs between the two calls, and so does the letter case of the
    // expected hex: upper case for true, lower case for false.
    EXPECT_EQ(authcode::Md5Text(authcode::TextToBytes("abc"), true, false, HashBytes),
              "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(authcode::Md5Text(authcode::TextToBytes("message digest"), false, false, HashBytes),
              "f96b697d7cb7938d525a2f31aaf161d0");
    // A buffer too small for the digest: the service refuses, nothing is delivered.
    EXPECT_FALSE(HashBytes(authcode::TextToBytes("abc"), CALG_MD5, 8).has_value());
    // A larger one: the 16 bytes that exist.
    const auto digest = HashBytes(authcode::TextToBytes("abc"), CALG_MD5, 32);
    ASSERT_TRUE(digest.has_value());
    EXPECT_EQ(digest->size(), 16u);
    EXPECT_EQ(DigestServiceName(), "system service advapi32.dll (CryptoAPI)");
}

TEST(CryptoApiWin32Test, LibraryIsBoundAgainAfterBeingGivenBack) {
    ASSERT_TRUE(HashBytes(authcode::TextToBytes("abc"), CALG_MD5, 16).has_value());
    // After the library is given back, the next hash must bind it again on demand.
    ReleaseBoundLibraries();
    EXPECT_TRUE(HashBytes(authcode::TextToBytes("abc"), CALG_MD5, 16).has_value());
}

void ReportToStderr(const authcode::Text& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    std::fflush(stderr);
}

// Takes this test program's own path up to and including the last backslash and appends
// fakeadvapi.dll. With no backslash, npos + 1 wraps to 0 and only the bare file name is left.
std::string FakeLibraryPath() {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, length);
    return folder.substr(0, folder.find_last_of('\\') + 1) + "fakeadvapi.dll";
}

TEST(CryptoApiWin32DeathTest, MissingRoutineIsReportedByNameAndEndsTheProcess) {
    // The stand-in library has CryptAcquireContextA only, so the next routine is missing.
    const std::string path = FakeLibraryPath();
    // EXPECT_EXIT runs the block in a child process, so the reporter and library chosen there do
    // not reach other tests. The pattern needs the missing routine's name to come before the
    // library's name.
    EXPECT_EXIT(
        {
            SetFatalReporter(ReportToStderr);
            UseCryptoLibraryWin32(path.c_str());
            (void)HashBytes(authcode::TextToBytes("abc"), CALG_MD5, 16);
        },
        testing::ExitedWithCode(kMissingRoutineExitCode), "CryptCreateHash.*fakeadvapi\\.dll");
}

TEST(CryptoApiWin32DeathTest, MissingLibraryIsReportedByNameAndEndsTheProcess) {
    // The '.' in the pattern stands for the backslash between folder and file name. The library
    // path must come before the name CryptAcquireContextA.
    EXPECT_EXIT(
        {
            SetFatalReporter(ReportToStderr);
            UseCryptoLibraryWin32("C:\\no-such-folder\\advapi32.dll");
            (void)HashBytes(authcode::TextToBytes("abc"), CALG_MD5, 16);
        },
        testing::ExitedWithCode(kMissingRoutineExitCode),
        "no-such-folder.advapi32\\.dll.*CryptAcquireContextA");
}

}  // namespace
}  // namespace platform
