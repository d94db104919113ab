// The report's keys, once: their order, the kind of value each holds, which part of the report
// it belongs to and whether a report must have it. The writer writes them in this order and
// with these values, the reader checks them, and the fleet's controller reads the same table
// from tool-contract.json, which the build writes from KeyTable.
#pragma once

#include <cstddef>

#include "report/Json.h"

namespace report {

struct MachineReport;

enum class KeyPart {
    Code,       // the code and the processor text it comes from
    Processor,  // what the processor tells; null where it could not be asked
    Digest,     // the suffix, the digest service and its digest
};

struct ReportKey {
    const char* name;
    ValueKind kind;
    KeyPart part;
    bool required;  // a report without it is refused; a missing optional key is not checked
    Json (*value)(const MachineReport& report);  // the writer's value (a Processor key's only
                                                 // where there are registers)
};

// The writer's values, one a key.
namespace values {
Json Code(const MachineReport& report);
Json ProcessorText(const MachineReport& report);
Json Groups(const MachineReport& report);
Json Signature(const MachineReport& report);
Json Leaf3(const MachineReport& report);
Json Hypervisor(const MachineReport& report);
Json FeatureFlagNames(const MachineReport& report);
Json HypervisorVendor(const MachineReport& report);
Json Suffix(const MachineReport& report);
Json DigestService(const MachineReport& report);
Json Digest(const MachineReport& report);
}  // namespace values

// Keys not listed are left alone by the reader, so that a report of a later version with more
// keys is still read.
inline constexpr ReportKey kReportKeys[] = {
    {"code", ValueKind::Text, KeyPart::Code, true, values::Code},
    {"processor_text", ValueKind::Text, KeyPart::Code, true, values::ProcessorText},
    {"groups", ValueKind::Object, KeyPart::Processor, false, values::Groups},
    {"signature", ValueKind::Object, KeyPart::Processor, false, values::Signature},
    {"leaf3", ValueKind::Object, KeyPart::Processor, false, values::Leaf3},
    {"hypervisor", ValueKind::Boolean, KeyPart::Processor, false, values::Hypervisor},
    {"feature_flag_names", ValueKind::List, KeyPart::Processor, false, values::FeatureFlagNames},
    {"hypervisor_vendor", ValueKind::Text, KeyPart::Processor, false, values::HypervisorVendor},
    {"suffix", ValueKind::Text, KeyPart::Digest, false, values::Suffix},
    {"digest_service", ValueKind::Text, KeyPart::Digest, false, values::DigestService},
    {"digest", ValueKind::Text, KeyPart::Digest, false, values::Digest},
};

// A Processor key may be null: the processor could not be asked.
constexpr bool MayBeNull(const ReportKey& key) { return key.part == KeyPart::Processor; }

// A report is under 2 KiB; a file many times that size is refused before it is read whole.
inline constexpr std::size_t kMaxReportBytes = 64 * 1024;

// The table and the rules the controller shares with the reader (suffix, register group keys,
// the failed code, the size limit), as JSON.
Json KeyTable();

}  // namespace report
