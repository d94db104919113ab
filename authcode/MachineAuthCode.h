// This computer's authentication code: "XXXXXX-XXXXXX", or "-" when the digest service failed.
#pragma once

#include <string_view>

#include "authcode/DigestText.h"
#include "authcode/ProcessorSerialText.h"
#include "authcode/Text.h"

namespace authcode {

// Appended to the processor text before hashing; part of every code ever issued.
inline constexpr char kAuthCodeSuffix[] = "826194";

// The code's form: six digits, a hyphen, six digits. A failed digest leaves only the hyphen.
inline constexpr std::int32_t kCodeHalfLength = 6;
inline constexpr char kCodeSeparator[] = "-";
inline constexpr char kFailedCode[] = "-";

// Whether text has the code's form (upper-case digits), or is the failed code.
bool IsAuthCodeText(std::string_view text);

// Every step of one computation of the code, from one reading of the processor, so that
// whoever shows the steps shows the ones the code was really made of.
struct AuthCodeSteps {
    std::optional<SerialRegisters> registers;  // nothing when the processor could not be asked
    Text processorText;                        // 35 bytes, or empty with no registers
    Text digest;                               // all 32 digits, or empty when the service failed
    Text code;                                 // "XXXXXX-XXXXXX", or kFailedCode
};

AuthCodeSteps MachineAuthCodeSteps(RegisterReader read, HashFunction hash);

// The code alone: MachineAuthCodeSteps(read, hash).code.
Text MachineAuthCode(RegisterReader read, HashFunction hash);

// The code cut out of a 16-digit short digest: its first six and last six digits.
Text AuthCodeFromShortDigest(const Text& shortDigest);

// The digest (32 digits) and the code of a processor text, the steps
// MachineAuthCodeSteps takes once it has the text. A report read back is checked with them: its
// code must be the code of its own processor text.
struct DigestAndCode {
    Text digest;  // empty when the service failed
    Text code;    // kFailedCode when the service failed
};
DigestAndCode AuthCodeOfSerialText(const Text& processorText, HashFunction hash);

}  // namespace authcode
