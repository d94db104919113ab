// This computer's authentication code: "XXXXXX-XXXXXX", or "-" when the digest service failed.
#pragma once

#include "authcode/DigestText.h"
#include "authcode/ProcessorSerialText.h"
#include "authcode/Text.h"

namespace authcode {

// Appended to the processor identification text before hashing; part of every code ever issued.
inline constexpr char kAuthCodeSuffix[] = "826194";

// Every step of one computation of the code, from one reading of the processor, so that
// whoever shows the steps shows the ones the code was really made of.
struct AuthCodeSteps {
    std::optional<SerialRegisters> registers;  // nothing when the processor could not be asked
    Text processorText;                        // 35 bytes, or empty with no registers
    Text digest;                               // all 32 digits, or empty when the service failed
    Text code;                                 // "XXXXXX-XXXXXX", or "-"
};

AuthCodeSteps MachineAuthCodeSteps(RegisterReader read = platform::ProcessorIdRegisters,
                                   HashFunction hash = platform::HashBytes);

// The code alone: MachineAuthCodeSteps(read, hash).code.
Text MachineAuthCode(RegisterReader read = platform::ProcessorIdRegisters,
                     HashFunction hash = platform::HashBytes);

// The code cut out of a 16-digit short digest: its first six and last six digits.
Text AuthCodeFromShortDigest(const Text& shortDigest);

}  // namespace authcode
