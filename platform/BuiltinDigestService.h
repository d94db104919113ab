// The built-in MD5 offered through the same six routines as a system service, so that the
// steps above it run unchanged when it stands in.
#pragma once

#include "platform/HashSteps.h"

namespace platform {

const DigestService& BuiltinDigestService();

}  // namespace platform
