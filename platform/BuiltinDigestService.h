// The built-in MD5 offered through the same six routines as a system service, so that the
// steps above it run unchanged when it stands in.
#pragma once

#include "platform/HashSteps.h"

namespace platform {

const DigestService& BuiltinDigestService();

// The built-in MD5 through those routines, as HashBytes takes its arguments: for digests that
// must come out the same on every machine whatever its system service does (a report read back
// is checked with it).
std::optional<authcode::Bytes> BuiltinHashBytes(const authcode::Bytes& data,
                                                std::uint32_t algorithmId,
                                                std::int32_t digestLength);

}  // namespace platform
