// This computer's authentication code: "XXXXXX-XXXXXX", or "-" when the digest service failed.
#pragma once

#include "authcode/DigestText.h"
#include "authcode/ProcessorSerialText.h"
#include "authcode/Text.h"

namespace authcode {

// Appended to the processor identification text before hashing; part of every code ever issued.
inline constexpr char kAuthCodeSuffix[] = "826194";

Text MachineAuthCode(RegisterReader read = platform::ProcessorIdRegisters,
                     HashFunction hash = platform::HashBytes);

// The code cut out of a 16-digit short digest: its first six and last six digits.
Text AuthCodeFromShortDigest(const Text& shortDigest);

}  // namespace authcode
