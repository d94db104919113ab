#include "lib/BoundService.h"

#include <mutex>
#include <optional>

#include "lib/authcode.h"
#include "platform/Platform.h"

namespace library {

namespace {

// Where the system's library lacks a routine, every digest fails: the code is "-", as the
// window would show it had it not ended, and nothing ends the host.
std::optional<authcode::Bytes> NoDigest(const authcode::Bytes&, std::uint32_t, std::int32_t) {
    return std::nullopt;
}

// Set once, under the lock, for the life of the process.
std::mutex g_bindingLock;
std::optional<BoundService> g_bound;

BoundService Bind() {
    if (std::optional<authcode::Text> missing = platform::BindDigestService()) {
        return {NoDigest, AUTHCODE_ERROR_LIBRARY, *missing};
    }
    return {platform::HashBytes, AUTHCODE_OK, platform::DigestServiceName()};
}

}  // namespace

const BoundService& DigestServiceBoundOnce() {
    // The first caller binds while the others wait; every caller then sees the binding
    // complete, and it never changes again. A plain lock rather than a local static's hidden
    // guard, so that race checkers (helgrind) see the order too; it costs a few nanoseconds of a
    // call of microseconds. Should binding throw (memory), the next call tries again.
    const std::lock_guard<std::mutex> lock(g_bindingLock);
    if (!g_bound) g_bound = Bind();
    return *g_bound;
}

}  // namespace library
