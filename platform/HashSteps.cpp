#include "platform/HashSteps.h"

namespace platform {

std::optional<authcode::Bytes> HashBytesThrough(const DigestService& service,
                                                const authcode::Bytes& data,
                                                std::uint32_t algorithmId,
                                                std::int32_t digestLength) {
    void* const self = service.self;
    ServiceHandle provider = 0;
    // A failed verify-only acquisition is no failure yet: the plain one decides.
    if (!service.acquireContext(self, kVerifyContextFlags, &provider) &&
        !service.acquireContext(self, 0, &provider)) {
        return std::nullopt;
    }

    ServiceHandle hash = 0;
    if (!service.createHash(self, provider, algorithmId, &hash)) {
        service.releaseContext(self, provider);
        return std::nullopt;
    }

    std::optional<authcode::Bytes> result;
    const std::uint8_t* bytes = data.empty() ? nullptr : data.data();
    if (service.hashData(self, hash, bytes, static_cast<std::uint32_t>(data.size()))) {
        authcode::Bytes buffer = authcode::ZeroBytes(digestLength);
        auto count = static_cast<std::uint32_t>(buffer.size());
        if (service.getHashValue(self, hash, buffer.empty() ? nullptr : buffer.data(), &count)) {
            // A service never reports more than it was given room for; trust it no further.
            buffer.resize(count < buffer.size() ? count : buffer.size());
            result = std::move(buffer);
        }
    }
    service.destroyHash(self, hash);
    service.releaseContext(self, provider);
    return result;
}

}  // namespace platform
