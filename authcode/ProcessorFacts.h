// What the processor's registers mean here: the four register groups the code is made of, with
// their keys and labels, and the signature's fields.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

#include "authcode/Translatable.h"

namespace authcode {

// The four register groups in the order of the processor text.
using RegisterGroups = std::array<std::uint32_t, 4>;
enum GroupIndex : std::size_t {
    kFeatureFlagsGroup,
    kSignatureGroup,
    kLeaf3EdxGroup,
    kLeaf3EcxGroup
};

struct RegisterGroupNames {
    const char* key;    // in a report's "groups" object; scripts read it
    const char* label;  // for people, in English: what the group holds, then its register
    // For people, in English: the register, then what it holds, as an explanation lists the
    // groups (the signature's fields and the set flags follow on lines of their own).
    const char* line;
};

// In the order of GroupIndex.
inline constexpr RegisterGroupNames kRegisterGroups[] = {
    {"feature_flags", TrLater("feature flags (leaf 1 EDX)"), TrLater("leaf 1 EDX, feature flags")},
    {"signature", TrLater("signature (leaf 1 EAX)"), TrLater("leaf 1 EAX, signature")},
    {"leaf3_edx", TrLater("leaf 3 EDX"), TrLater("leaf 3 EDX")},
    {"leaf3_ecx", TrLater("leaf 3 ECX"), TrLater("leaf 3 ECX")},
};
static_assert(std::size(kRegisterGroups) == std::tuple_size_v<RegisterGroups>,
              "a name for every group");

// The fields of the processor signature (leaf 1 EAX), with family and model combined from
// their extended parts the way the processor vendors document it.
struct ProcessorSignature {
    unsigned stepping = 0;
    unsigned model = 0;
    unsigned family = 0;
    unsigned type = 0;
};

ProcessorSignature DecodeSignature(std::uint32_t signature);
// The type's name in English, as reports write it; marked for translation where it is shown.
const char* ProcessorTypeName(unsigned type);

}  // namespace authcode
