// What the processor's registers mean here: the four register groups the code is made of, with
// their keys and labels; the signature's fields; the serial-number and hypervisor bits; and the
// hexadecimal digits every group and digest is written in.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <iterator>

#include "authcode/Translatable.h"

namespace authcode {

// The four register groups in the order of the processor identification text.
using RegisterGroups = std::array<std::uint32_t, 4>;
enum GroupIndex : std::size_t { kFeatureFlagsGroup, kSignatureGroup, kLeaf3EdxGroup, kLeaf3EcxGroup };

struct RegisterGroupNames {
    const char* key;    // in a report's "groups" object; scripts read it
    const char* label;  // for people, in English
};

// In the order of GroupIndex.
inline constexpr RegisterGroupNames kRegisterGroups[] = {
    {"feature_flags", TrLater("feature flags (leaf 1 EDX)")},
    {"signature", TrLater("signature (leaf 1 EAX)")},
    {"leaf3_edx", TrLater("leaf 3 EDX")},
    {"leaf3_ecx", TrLater("leaf 3 ECX")},
};
static_assert(std::size(kRegisterGroups) == std::tuple_size_v<RegisterGroups>, "a name for every group");

// Upper-case hexadecimal digits of value, at least minDigits of them (leading zeros to fill).
std::string HexText(std::uint32_t value, int minDigits = 1);

// A register group as written everywhere: eight digits with leading zeros.
inline std::string HexGroup(std::uint32_t value) { return HexText(value, 8); }

// Whether every character is 0-9 or A-F (true for the empty text).
bool IsUpperHexText(std::string_view text);

// The value of exactly eight upper-case hexadecimal digits; nothing for any other text.
std::optional<std::uint32_t> ParseHexGroup(std::string_view text);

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

// Leaf 1 EDX bit 18: the processor has a serial number and reports it in leaf 3.
inline constexpr unsigned kSerialNumberBit = 18;
// Leaf 1 ECX bit 31: set by hypervisors for their guests.
inline constexpr unsigned kHypervisorBit = 31;

inline bool SerialNumberFeature(std::uint32_t featureFlags) { return (featureFlags >> kSerialNumberBit) & 1; }
inline bool HypervisorBit(std::uint32_t leaf1Ecx) { return (leaf1Ecx >> kHypervisorBit) & 1; }

}  // namespace authcode
