/*
 * Builds code reports from a fixed register reader and a choice of hash functions, then checks
 * their JSON and text output. The JSON is read back, and the facts from ParseReport must equal
 * those FactsOfReport takes from the report itself. ExampleProcessor decides the hypervisor bit
 * from the global g_hypervisor. Each test therefore sets that flag before BuildCodeReport runs,
 * and the value otherwise carries over between tests. In the expected values the code is the first
 * six and last six digits of the digest's middle sixteen: 62D3E045 B9DCAE06E4342D52 51BE66F7 gives
 * B9DCAE-342D52.
 */
#include "cli/CodeReport.h"

#include <gtest/gtest.h>

#include <cstring>

#include "cli/JsonText.h"
#include "cli/ReportFacts.h"
#include "cli/ReportReader.h"
#include "platform/Md5.h"

namespace cli {
namespace {

// Leaf 1 as the register example, with or without the hypervisor bit; KVM in the hypervisor leaf.
bool g_hypervisor = false;

// Answers leaf 1 and leaf 3 with fixed registers, and the hypervisor leaf with "KVMKVMKVM" spread
// over EBX, ECX and EDX. Any other leaf gives all zeros. The processor text in the expected JSON
// is leaf 1 EDX, leaf 1 EAX, leaf 3 EDX and leaf 3 ECX, in that order.
std::optional<platform::CpuidRegisters> ExampleProcessor(std::uint32_t leaf, std::uint32_t) {
    switch (leaf) {
        case 0: return platform::CpuidRegisters{0x16, 0, 0, 0};
        // ECX bit 31 is the hypervisor bit, so g_hypervisor alone decides whether a virtual
        // machine is reported.
        case 1: return platform::CpuidRegisters{0x000906EA, 0, g_hypervisor ? 0x80000000u : 0u, 0xBFEBFBFF};
        case 3: return platform::CpuidRegisters{0, 0, 0x1F, 0xABCD};
        case 0x40000000: {
            platform::CpuidRegisters r;
            std::memcpy(&r.ebx, "KVMK", 4);
            std::memcpy(&r.ecx, "VMKV", 4);
            std::memcpy(&r.edx, "M\0\0\0", 4);
            return r;
        }
        default: return platform::CpuidRegisters{};
    }
}

// Every read fails. The report then has an empty processor text, null groups and null names, yet
// still a code from the digest.
std::optional<platform::CpuidRegisters> NoProcessor(std::uint32_t, std::uint32_t) { return std::nullopt; }

// Ignores the algorithm and length it is asked for and always returns the sixteen bytes of the
// built-in MD5.
std::optional<authcode::Bytes> BuiltinMd5(const authcode::Bytes& data, std::uint32_t, std::int32_t) {
    const auto digest = platform::Md5(data.data(), data.size());
    return authcode::Bytes(digest.begin(), digest.end());
}

// Every call fails, which makes the report's code "-" and its digest empty.
std::optional<authcode::Bytes> FailingHash(const authcode::Bytes&, std::uint32_t, std::int32_t) {
    return std::nullopt;
}

// Joins the list's strings with single blanks so that a whole name list can be compared with one
// literal.
std::string Names(const Json& list) {
    std::string out;
    for (const auto& item : list) out += (out.empty() ? "" : " ") + item.get<std::string>();
    return out;
}

// The new keys name things, the old keys keep their meaning, and the reader reads back the
// facts the comparison would take from the report directly.
TEST(CodeReportTest, JsonNamesFlagsAndVendorAndReadsBackAsTheSameFacts) {
    // vendor and namesNull give the expected nulls; the digest-failed case shows the vendor is
    // read even when no code can be made.
    const struct {
        const char* name;
        bool hypervisor;
        authcode::RegisterReader read;
        authcode::HashFunction hash;
        const char* code;
        const char* vendor;  // nullptr: null
        bool namesNull;
    } cases[] = {
        {"physical", false, ExampleProcessor, BuiltinMd5, "B9DCAE-342D52", nullptr, false},
        {"virtual machine", true, ExampleProcessor, BuiltinMd5, "B9DCAE-342D52", "KVMKVMKVM", false},
        {"no processor", false, NoProcessor, BuiltinMd5, "43B579-783834", nullptr, true},
        {"digest failed", true, ExampleProcessor, FailingHash, "-", "KVMKVMKVM", false},
    };
    for (const auto& c : cases) {
        // Must come before BuildCodeReport, because ExampleProcessor reads the flag during the
        // build.
        g_hypervisor = c.hypervisor;
        const CodeReport report = BuildCodeReport(c.read, c.hash);
        const std::string json = ExplainJson(report);
        // Parsing the output back lets the keys be checked without depending on their byte layout.
        const auto parse = ParseJson(json);
        ASSERT_TRUE(parse.value) << c.name << ": " << parse.error;
        const Json& doc = *parse.value;
        EXPECT_EQ(doc.value("code", ""), c.code) << c.name;
        ASSERT_TRUE(doc.contains("feature_flag_names")) << c.name;
        const Json& names = doc["feature_flag_names"];
        if (c.namesNull) {
            EXPECT_TRUE(names.is_null()) << c.name;
        } else {
            // BFEBFBFF has bits 10, 18, 20 and 30 clear, so 28 names remain, lowest bit first; PSN
            // (bit 18) is among those missing.
            EXPECT_EQ(Names(names), "FPU VME DE PSE TSC MSR PAE MCE CX8 APIC SEP MTRR PGE MCA CMOV PAT "
                                    "PSE-36 CLFSH DS ACPI MMX FXSR SSE SSE2 SS HTT TM PBE") << c.name;
            EXPECT_EQ(doc["groups"].value("feature_flags", ""), "BFEBFBFF") << c.name;
            // Only checked here, because a report without a processor holds null for the
            // hypervisor.
            EXPECT_EQ(doc["hypervisor"], c.hypervisor) << c.name;
        }
        ASSERT_TRUE(doc.contains("hypervisor_vendor")) << c.name;
        const Json& vendor = doc["hypervisor_vendor"];
        if (c.vendor) EXPECT_EQ(vendor, c.vendor) << c.name;
        else EXPECT_TRUE(vendor.is_null()) << c.name;

        // The JSON is read back as a stored report, and its facts must equal those taken straight
        // from the report.
        const ReportRead read = ParseReport(json);
        ASSERT_TRUE(read.facts) << c.name << ": " << read.error;
        const ReportFacts direct = FactsOfReport(report);
        EXPECT_EQ(read.facts->code, direct.code) << c.name;
        EXPECT_EQ(read.facts->groups, direct.groups) << c.name;
        EXPECT_EQ(read.facts->hypervisor, direct.hypervisor) << c.name;
        EXPECT_EQ(read.facts->hypervisorVendor, direct.hypervisorVendor) << c.name;
    }
}

// The set flags wrap onto a second line indented by ten blanks, the width of "     set: ", so the
// names stay aligned.
TEST(CodeReportTest, ExplainNamesTheSetFlagsAndTheHypervisorVendor) {
    // Set explicitly rather than inherited from whichever case the previous test ended on.
    g_hypervisor = true;
    const std::string text = ExplainText(BuildCodeReport(ExampleProcessor, BuiltinMd5));
    EXPECT_NE(text.find("     set: FPU VME DE PSE TSC MSR PAE MCE CX8 APIC SEP MTRR PGE MCA CMOV PAT\n"
                        "          PSE-36 CLFSH DS ACPI MMX FXSR SSE SSE2 SS HTT TM PBE\n"),
              std::string::npos) << text;
    EXPECT_NE(text.find("Hypervisor: reported, vendor signature \"KVMKVMKVM\".\n"), std::string::npos) << text;
    EXPECT_NE(text.find("MD5 digest: 62D3E045B9DCAE06E4342D5251BE66F7\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Authentication code: B9DCAE-342D52\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace cli

namespace cli {
namespace {

// The bytes of --json as earlier versions wrote them: key order, no blanks, one newline.
TEST(CodeReportTest, JsonIsWrittenByteForByteAsBefore) {
    // The no-processor case keeps every key but makes the nested objects null and the processor
    // text empty. The digest-failed case keeps all the processor groups, with code "-" and an
    // empty digest.
    const struct {
        const char* name;
        bool hypervisor;
        authcode::RegisterReader read;
        authcode::HashFunction hash;
        const char* json;
    } cases[] = {
        {"virtual machine", true, ExampleProcessor, BuiltinMd5,
         R"({"code":"B9DCAE-342D52","processor_text":"BFEBFBFF-000906EA-0000ABCD-0000001F",)"
         R"("groups":{"feature_flags":"BFEBFBFF","signature":"000906EA","leaf3_edx":"0000ABCD",)"
         R"("leaf3_ecx":"0000001F"},"signature":{"family":6,"model":158,"stepping":10,"type":0,)"
         R"("type_name":"original OEM processor"},"leaf3":{"zero":false,)"
         R"("serial_number_feature":false,)"
         R"("meaning":"not a serial number: the processor does not report the serial-number feature"},)"
         R"("hypervisor":true,"feature_flag_names":["FPU","VME","DE","PSE","TSC","MSR","PAE","MCE",)"
         R"("CX8","APIC","SEP","MTRR","PGE","MCA","CMOV","PAT","PSE-36","CLFSH","DS","ACPI","MMX",)"
         R"("FXSR","SSE","SSE2","SS","HTT","TM","PBE"],"hypervisor_vendor":"KVMKVMKVM",)"
         R"("suffix":"826194","digest_service":"built-in MD5",)"
         R"("digest":"62D3E045B9DCAE06E4342D5251BE66F7"})" "\n"},
        {"no processor", false, NoProcessor, BuiltinMd5,
         R"({"code":"43B579-783834","processor_text":"","groups":null,"signature":null,"leaf3":null,)"
         R"("hypervisor":null,"feature_flag_names":null,"hypervisor_vendor":null,"suffix":"826194",)"
         R"("digest_service":"built-in MD5","digest":"22041B9C43B5793B4478383477B4C4A6"})" "\n"},
        {"digest failed", false, ExampleProcessor, FailingHash,
         R"({"code":"-","processor_text":"BFEBFBFF-000906EA-0000ABCD-0000001F",)"
         R"("groups":{"feature_flags":"BFEBFBFF","signature":"000906EA","leaf3_edx":"0000ABCD",)"
         R"("leaf3_ecx":"0000001F"},"signature":{"family":6,"model":158,"stepping":10,"type":0,)"
         R"("type_name":"original OEM processor"},"leaf3":{"zero":false,)"
         R"("serial_number_feature":false,)"
         R"("meaning":"not a serial number: the processor does not report the serial-number feature"},)"
         R"("hypervisor":false,"feature_flag_names":["FPU","VME","DE","PSE","TSC","MSR","PAE","MCE",)"
         R"("CX8","APIC","SEP","MTRR","PGE","MCA","CMOV","PAT","PSE-36","CLFSH","DS","ACPI","MMX",)"
         R"("FXSR","SSE","SSE2","SS","HTT","TM","PBE"],"hypervisor_vendor":null,"suffix":"826194",)"
         R"("digest_service":"built-in MD5","digest":""})" "\n"},
    };
    for (const auto& c : cases) {
        g_hypervisor = c.hypervisor;
        CodeReport report = BuildCodeReport(c.read, c.hash);
        // Only the service name is fixed; the digest itself still comes from c.hash.
        report.digestService = "built-in MD5";  // whichever service this machine has
        EXPECT_EQ(ExplainJson(report), c.json) << c.name;
    }
}

}  // namespace
}  // namespace cli
