/*
 * Checks the machine report built from a register reader, a hash function and a digest-service
 * label. Its one-line JSON must match the expected bytes exactly. Reading that JSON back with
 * ParseReport must give the same facts that FactsOfReport takes from the report itself. The
 * explain text must name the flags, the vendor, the digest and the code. The fake processor reads
 * the global g_hypervisor, so each test sets it before building a report.
 */
#include "report/MachineReport.h"

#include <gtest/gtest.h>

#include <cstring>

#include "cli/ExplainText.h"
#include "platform/BuiltinDigestService.h"
#include "platform/Md5.h"
#include "report/CodeFacts.h"
#include "report/ReportReader.h"

namespace report {
namespace {

// Leaf 1 as the register example, with or without the hypervisor bit; KVM in the hypervisor leaf.
bool g_hypervisor = false;

// Leaf 1 ECX carries 0x80000000 only when g_hypervisor is set; leaves not listed read as all-zero
// registers.
std::optional<authcode::CpuidRegisters> ExampleProcessor(std::uint32_t leaf, std::uint32_t) {
    switch (leaf) {
        case 0: return authcode::CpuidRegisters{0x16, 0, 0, 0};
        case 1:
            return authcode::CpuidRegisters{0x000906EA, 0, g_hypervisor ? 0x80000000u : 0u,
                                            0xBFEBFBFF};
        case 3: return authcode::CpuidRegisters{0, 0, 0x1F, 0xABCD};
        // The vendor is EBX, ECX and EDX read as twelve bytes: "KVMK" + "VMKV" + "M" and three
        // zero bytes, which the report writes as "KVMKVMKVM".
        case 0x40000000: {
            authcode::CpuidRegisters r;
            std::memcpy(&r.ebx, "KVMK", 4);
            std::memcpy(&r.ecx, "VMKV", 4);
            std::memcpy(&r.edx, "M\0\0\0", 4);
            return r;
        }
        default: return authcode::CpuidRegisters{};
    }
}

std::optional<authcode::CpuidRegisters> NoProcessor(std::uint32_t, std::uint32_t) {
    return std::nullopt;
}

std::optional<authcode::Bytes> BuiltinMd5(const authcode::Bytes& data, std::uint32_t,
                                          std::int32_t) {
    const auto digest = platform::Md5(data.data(), data.size());
    return authcode::Bytes(digest.begin(), digest.end());
}

std::optional<authcode::Bytes> FailingHash(const authcode::Bytes&, std::uint32_t, std::int32_t) {
    return std::nullopt;
}

// The example processor's registers as --json writes them, from "groups" to "leaf3".
const std::string kExampleRegistersJson =
    R"("groups":{"feature_flags":"BFEBFBFF","signature":"000906EA","leaf3_edx":"0000ABCD",)"
    R"("leaf3_ecx":"0000001F"},"signature":{"family":6,"model":158,"stepping":10,"type":0,)"
    R"("type_name":"original OEM processor"},"leaf3":{"zero":false,)"
    R"("serial_number_feature":false,)"
    R"("meaning":"not a serial number: the processor does not report the serial-number feature"},)";
// These are the flag names the report gives for EDX 0xBFEBFBFF, in the order written. Like the
// register fragment, it ends in a comma so the cases can splice it between keys.
const std::string kExampleFlagNamesJson =
    R"("feature_flag_names":["FPU","VME","DE","PSE","TSC","MSR","PAE","MCE",)"
    R"("CX8","APIC","SEP","MTRR","PGE","MCA","CMOV","PAT","PSE-36","CLFSH","DS","ACPI","MMX",)"
    R"("FXSR","SSE","SSE2","SS","HTT","TM","PBE"],)";

// The bytes of --json as earlier versions wrote them (key order, no blanks, one newline): the
// new keys name the flags and the vendor, the old keys keep their meaning. The reader reads back
// the facts the comparison would take from the report directly.
TEST(MachineReportTest, JsonIsWrittenByteForByteAsBeforeAndReadsBackAsTheSameFacts) {
    // clang-format off
    const struct {
        const char* name;
        // The value given to g_hypervisor before the report is built.
        bool hypervisor;
        authcode::RegisterReader read;
        authcode::HashFunction hash;
        std::string json;
    } cases[] = {
        {"physical", false, ExampleProcessor, BuiltinMd5,
         R"({"code":"B9DCAE-342D52","processor_text":"BFEBFBFF-000906EA-0000ABCD-0000001F",)" +
             kExampleRegistersJson + R"("hypervisor":false,)" + kExampleFlagNamesJson +
             R"("hypervisor_vendor":null,"suffix":"826194","digest_service":"built-in MD5",)"
             R"("digest":"62D3E045B9DCAE06E4342D5251BE66F7"})" "\n"},
        {"virtual machine", true, ExampleProcessor, BuiltinMd5,
         R"({"code":"B9DCAE-342D52","processor_text":"BFEBFBFF-000906EA-0000ABCD-0000001F",)" +
             kExampleRegistersJson + R"("hypervisor":true,)" + kExampleFlagNamesJson +
             R"("hypervisor_vendor":"KVMKVMKVM","suffix":"826194","digest_service":"built-in MD5",)"
             R"("digest":"62D3E045B9DCAE06E4342D5251BE66F7"})" "\n"},
        {"no processor", false, NoProcessor, BuiltinMd5,
         R"({"code":"43B579-783834","processor_text":"","groups":null,"signature":null,"leaf3":null,)"
         R"("hypervisor":null,"feature_flag_names":null,"hypervisor_vendor":null,"suffix":"826194",)"
         R"("digest_service":"built-in MD5","digest":"22041B9C43B5793B4478383477B4C4A6"})" "\n"},
        {"digest failed", true, ExampleProcessor, FailingHash,
         R"({"code":"-","processor_text":"BFEBFBFF-000906EA-0000ABCD-0000001F",)" +
             kExampleRegistersJson + R"("hypervisor":true,)" + kExampleFlagNamesJson +
             R"("hypervisor_vendor":"KVMKVMKVM","suffix":"826194","digest_service":"built-in MD5",)"
             R"("digest":""})" "\n"},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Set before building, since ExampleProcessor reads it at call time. The digest-failed
        // case sets it true and still expects registers and a vendor; only the code becomes "-"
        // and the digest empty.
        g_hypervisor = c.hypervisor;
        // The label is copied into "digest_service". With NoProcessor every register key is null,
        // and the code comes from the digest of "826194" alone.
        MachineReport report = BuildMachineReport(c.read, c.hash, "built-in MD5");
        const std::string json = MachineReportJson(report);
        EXPECT_EQ(json, c.json) << c.name;

        // The report is read back with the built-in hash, and the facts must be present in all
        // four cases, including the failed-digest one.
        const ParsedReport read = ParseReport(json, platform::BuiltinHashBytes);
        ASSERT_TRUE(read.facts) << c.name;
        const CodeFacts direct = FactsOfReport(report);
        EXPECT_EQ(read.facts->code, direct.code) << c.name;
        EXPECT_EQ(read.facts->groups, direct.groups) << c.name;
        EXPECT_EQ(read.facts->hypervisor, direct.hypervisor) << c.name;
        EXPECT_EQ(read.facts->hypervisorVendor, direct.hypervisorVendor) << c.name;
    }
}

TEST(MachineReportTest, ExplainNamesTheSetFlagsAndTheHypervisorVendor) {
    // Set here too, because the global keeps whatever the previous test left in it.
    g_hypervisor = true;
    const std::string text =
        cli::ExplainText(BuildMachineReport(ExampleProcessor, BuiltinMd5, "built-in MD5"));
    EXPECT_NE(
        text.find("     set: FPU VME DE PSE TSC MSR PAE MCE CX8 APIC SEP MTRR PGE MCA CMOV PAT\n"
                  "          PSE-36 CLFSH DS ACPI MMX FXSR SSE SSE2 SS HTT TM PBE\n"),
        std::string::npos)
        << text;
    EXPECT_NE(text.find("Hypervisor: reported, vendor signature \"KVMKVMKVM\".\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("MD5 digest: 62D3E045B9DCAE06E4342D5251BE66F7\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("Authentication code: B9DCAE-342D52\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace report
