/*
 * Describes leaf 3's contents by testing in turn whether it is zero, whether the serial-number
 * feature is set, and whether leaf 3 lies beyond the highest leaf.
 */
#include "authcode/SerialNumber.h"

#include "authcode/Translatable.h"

namespace authcode {

bool Leaf3IsZero(const SerialRegisters& registers) {
    return registers.leaf3.edx == 0 && registers.leaf3.ecx == 0;
}

const char* Leaf3Meaning(const SerialRegisters& registers,
                         std::optional<std::uint32_t> highestLeaf) {
    if (Leaf3IsZero(registers)) return TrLater("zero: no serial number, the usual case");
    if (SerialNumberFeature(registers.leaf1.edx)) {
        return TrLater("looks like a processor serial number (the processor reports the feature)");
    }
    // Asked for a leaf beyond the highest, the processor answers with another leaf's values.
    if (highestLeaf && *highestLeaf < 3) {
        return TrLater(
            "not a serial number: leaf 3 lies beyond the highest leaf, so the processor "
            "repeats another leaf's values");
    }
    // Also reached when highestLeaf is absent, so without leaf 0 a nonzero leaf 3 is put down to
    // the missing feature.
    return TrLater("not a serial number: the processor does not report the serial-number feature");
}

}  // namespace authcode
