/*
 * Drives HashBytesThrough through a DigestService whose six callbacks reach a FakeService by its
 * self pointer. The fake can fail at one chosen step, and it logs every call and counts the
 * contexts and hash objects still held. The tests check that each failure gives back what was
 * acquired, in reverse order. They also check the two acquisition attempts, how data is passed,
 * and how the delivered length is bounded. The built-in service is then held to the same rules.
 */
#include "platform/HashSteps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/BuiltinDigestService.h"
#include "platform/Platform.h"

namespace platform {
namespace {

enum class Step { None, FirstAcquire, BothAcquires, CreateHash, HashData, GetHashValue };

// A service that fails at one chosen step, and writes down every call so that a test can see
// what was acquired and in which order it was given back.
struct FakeService {
    // The step that fails. FirstAcquire fails only the first acquisition, while BothAcquires fails
    // every one.
    Step failAt = Step::None;
    std::uint32_t digestSize = 16;  // refuses buffers smaller than this
    // Can exceed the buffer. getHashValue still writes no more than the buffer holds, but it
    // reports this count.
    std::uint32_t delivered = 16;   // bytes reported as delivered; a liar reports more than fit
    // Raised on each successful acquire or create and lowered on each release or destroy, so zero
    // at the end means nothing was left held.
    int liveContexts = 0;
    int liveHashes = 0;
    std::vector<std::string> log;
    std::vector<std::uint32_t> acquireFlags;
    // Starts non-null, so a null pointer is seen only if hashData really receives one.
    const std::uint8_t* dataSeen = reinterpret_cast<const std::uint8_t*>(1);
    std::uint32_t countSeen = 0;

    // The callbacks capture nothing and find the fake only through self, so the fake must outlive
    // every call through the returned service.
    DigestService AsService() {
        DigestService s;
        s.self = this;
        s.acquireContext = [](void* self, std::uint32_t flags, ServiceHandle* provider) {
            auto& f = *static_cast<FakeService*>(self);
            f.acquireFlags.push_back(flags);
            // The size is taken after the push, so a size of 1 means this is the first attempt.
            const bool fail = f.failAt == Step::BothAcquires ||
                              (f.failAt == Step::FirstAcquire && f.acquireFlags.size() == 1);
            f.log.push_back(fail ? "acquire failed" : "acquire");
            if (fail) return false;
            ++f.liveContexts;
            *provider = 0x100;
            return true;
        };
        s.createHash = [](void* self, ServiceHandle provider, std::uint32_t alg,
                          ServiceHandle* hash) {
            auto& f = *static_cast<FakeService*>(self);
            EXPECT_EQ(provider, 0x100u);
            EXPECT_EQ(alg, authcode::kCalgMd5);
            f.log.push_back("create");
            if (f.failAt == Step::CreateHash) return false;
            ++f.liveHashes;
            *hash = 0x200;
            return true;
        };
        s.hashData = [](void* self, ServiceHandle, const std::uint8_t* data, std::uint32_t count) {
            auto& f = *static_cast<FakeService*>(self);
            f.log.push_back("hash");
            f.dataSeen = data;
            f.countSeen = count;
            return f.failAt != Step::HashData;
        };
        s.getHashValue = [](void* self, ServiceHandle, std::uint8_t* buffer, std::uint32_t* count) {
            auto& f = *static_cast<FakeService*>(self);
            f.log.push_back("get");
            // A buffer smaller than digestSize is refused, which is how a too-small digestLength
            // fails.
            if (f.failAt == Step::GetHashValue || *count < f.digestSize) return false;
            for (std::uint32_t i = 0; i < f.delivered && i < *count; ++i) {
                buffer[i] = static_cast<std::uint8_t>(i + 1);
            }
            *count = f.delivered;
            return true;
        };
        s.destroyHash = [](void* self, ServiceHandle hash) {
            auto& f = *static_cast<FakeService*>(self);
            EXPECT_EQ(hash, 0x200u);
            f.log.push_back("destroy");
            --f.liveHashes;
        };
        s.releaseContext = [](void* self, ServiceHandle provider) {
            auto& f = *static_cast<FakeService*>(self);
            EXPECT_EQ(provider, 0x100u);
            f.log.push_back("release");
            --f.liveContexts;
        };
        return s;
    }
};

using Log = std::vector<std::string>;

// A failed acquire leaves nothing to release. A failed create leaves only the context to release.
// Any later failure destroys the hash before releasing the context.
TEST(HashStepsTest, EachFailingStepGivesBackWhatItAcquiredInOrder) {
    struct Case {
        const char* name;
        Step failAt;
        bool succeeds;
        Log log;
    };
    // clang-format off
    const Case cases[] = {
        {"no failure", Step::None, true, {"acquire", "create", "hash", "get", "destroy", "release"}},
        {"first acquisition fails, second decides", Step::FirstAcquire, true,
         {"acquire failed", "acquire", "create", "hash", "get", "destroy", "release"}},
        {"both acquisitions fail", Step::BothAcquires, false, {"acquire failed", "acquire failed"}},
        {"creating the hash object fails", Step::CreateHash, false, {"acquire", "create", "release"}},
        {"hashing the data fails", Step::HashData, false,
         {"acquire", "create", "hash", "destroy", "release"}},
        {"reading the value fails", Step::GetHashValue, false,
         {"acquire", "create", "hash", "get", "destroy", "release"}},
    };
    // clang-format on
    for (const auto& c : cases) {
        FakeService fake;
        fake.failAt = c.failAt;
        const auto result =
            HashBytesThrough(fake.AsService(), authcode::Bytes{1, 2, 3}, authcode::kCalgMd5, 16);
        EXPECT_EQ(result.has_value(), c.succeeds) << c.name;
        EXPECT_EQ(fake.log, c.log) << c.name;
        // Zero counters prove that every acquired context and hash object was given back.
        EXPECT_EQ(fake.liveContexts, 0) << c.name;
        EXPECT_EQ(fake.liveHashes, 0) << c.name;
    }
}

TEST(HashStepsTest, AcquiresVerifyOnlyFirstThenPlain) {
    FakeService fake;
    fake.failAt = Step::BothAcquires;
    (void)HashBytesThrough(fake.AsService(), {}, authcode::kCalgMd5, 16);
    // The first acquisition uses flags 0xF0000000; only after it fails is a second made with no
    // flags.
    EXPECT_EQ(fake.acquireFlags, (std::vector<std::uint32_t>{0xF0000000u, 0u}));
}

TEST(HashStepsTest, HandsAllDataAtOnceAndNullForNoData) {
    FakeService fake;
    const authcode::Bytes data(41, 'x');
    (void)HashBytesThrough(fake.AsService(), data, authcode::kCalgMd5, 16);
    // The bytes go to the service in one call, in place, with no copy.
    EXPECT_EQ(fake.dataSeen, data.data());
    EXPECT_EQ(fake.countSeen, 41u);

    FakeService empty;
    (void)HashBytesThrough(empty.AsService(), {}, authcode::kCalgMd5, 16);
    // Empty input is passed as a null pointer with a zero count.
    EXPECT_EQ(empty.dataSeen, nullptr);
    EXPECT_EQ(empty.countSeen, 0u);
}

TEST(HashStepsTest, DeliversWhatTheServiceReportsWithinTheBuffer) {
    struct Case {
        const char* name;
        std::int32_t digestLength;
        std::uint32_t delivered;
        bool succeeds;
        std::size_t size;
    };
    // The result holds what the service reports, bounded by the buffer. A claim of 40 bytes into
    // 16 yields 16, and a buffer of 8 is refused outright.
    const Case cases[] = {
        {"exact", 16, 16, true, 16},
        {"larger buffer: only the delivered bytes", 20, 16, true, 16},
        {"smaller buffer: refused", 8, 16, false, 0},
        {"service claims more than the buffer", 16, 40, true, 16},
    };
    for (const auto& c : cases) {
        FakeService fake;
        fake.delivered = c.delivered;
        const auto result =
            HashBytesThrough(fake.AsService(), {}, authcode::kCalgMd5, c.digestLength);
        ASSERT_EQ(result.has_value(), c.succeeds) << c.name;
        if (result) {
            EXPECT_EQ(result->size(), c.size) << c.name;
        }
    }
}

TEST(HashStepsTest, BuiltinServiceFollowsTheSameRules) {
    const authcode::Bytes abc{'a', 'b', 'c'};
    const auto digest = HashBytesThrough(BuiltinDigestService(), abc, authcode::kCalgMd5, 16);
    ASSERT_TRUE(digest);
    // These are the first and last bytes of the MD5 of "abc".
    EXPECT_EQ((*digest)[0], 0x90);
    EXPECT_EQ((*digest)[15], 0x72);
    // A 20-byte buffer still gives the 16 bytes MD5 delivers, and 15 bytes are too few.
    EXPECT_EQ(HashBytesThrough(BuiltinDigestService(), abc, authcode::kCalgMd5, 20)->size(), 16u);
    EXPECT_FALSE(HashBytesThrough(BuiltinDigestService(), abc, authcode::kCalgMd5, 15));
    EXPECT_FALSE(HashBytesThrough(BuiltinDigestService(), abc, 0x8004, 20))
        << "SHA-1 is not offered";
}

}  // namespace
}  // namespace platform
