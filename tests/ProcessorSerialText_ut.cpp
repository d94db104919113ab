/*
 * Checks how the processor identification text is built and read back. SerialTextFromRegisters
 * formats four register groups, and GroupsFromSerialText parses them back. ProcessorSerialText
 * asks a register reader for leaves 1 and 3 and formats what it gets. A fake reader stands in for
 * the processor through the global g_fake, which the fixture sets before each test and clears
 * after, and a last test runs against the real processor.
 */
#include "authcode/ProcessorSerialText.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/Platform.h"

namespace authcode {
namespace {

TEST(ProcessorSerialTextTest, FormatsFourGroupsWithLeadingZeros) {
    struct Case {
        std::uint32_t a, b, c, d;
        const char* expected;
    };
    // Each value is printed as eight upper-case hex digits with leading zeros, and the four are
    // joined by hyphens. So 0xABCD becomes 0000ABCD, lower-case input digits come out upper case,
    // and every text is 4 × 8 + 3 = 35 bytes.
    const Case cases[] = {
        {0xBFEBFBFF, 0x906EA, 0xABCD, 0x1F, "BFEBFBFF-000906EA-0000ABCD-0000001F"},
        {0, 0, 0, 0, "00000000-00000000-00000000-00000000"},
        {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, "FFFFFFFF-FFFFFFFF-FFFFFFFF-FFFFFFFF"},
        {0xabcdef01, 1, 0x10, 0x80000000, "ABCDEF01-00000001-00000010-80000000"},
    };
    for (const auto& c : cases) {
        const Text text = SerialTextFromRegisters({c.a, c.b, c.c, c.d});
        EXPECT_EQ(text, c.expected);
        EXPECT_EQ(text.size(), 35u);
        // Read back, the text gives the same groups.
        EXPECT_EQ(GroupsFromSerialText(text), (RegisterGroups{c.a, c.b, c.c, c.d})) << c.expected;
    }
}

TEST(ProcessorSerialTextTest, ReadsBackOnlyTheExactForm) {
    const char* const notTexts[] = {
        "",
        "BFEBFBFF-000906EA-0000ABCD-0000001",    // one digit short
        "BFEBFBFF-000906EA-0000ABCD-0000001F0",  // one digit more
        "bfebfbff-000906EA-0000ABCD-0000001F",   // lower case
        "BFEBFBFF 000906EA-0000ABCD-0000001F",   // another separator
        "BFEBFBFF-000906EA-0000ABCD--000001F",   // a separator for a digit
        "BFEBFBFG-000906EA-0000ABCD-0000001F",   // not a digit
        "+FEBFBFF-000906EA-0000ABCD-0000001F",   // a sign
    };
    // Parsing gives nullopt, never a partial set of groups, for any text that is not exactly the
    // form above.
    for (const char* text : notTexts) EXPECT_EQ(GroupsFromSerialText(text), std::nullopt) << text;
}

// A processor as a table of leaves; records which leaves were asked for.
struct FakeProcessor {
    bool failLeaf1 = false;
    bool failLeaf3 = false;
    // The expected text takes EDX then EAX of leaf 1 (BFEBFBFF, 000906EA) and EDX then ECX of leaf
    // 3 (0000ABCD, 0000001F); EBX of both leaves and ECX of leaf 1 never appear in it.
    authcode::CpuidRegisters leaf1{0x000906EA, 0x01100800, 0x7FFAFBBF, 0xBFEBFBFF};
    authcode::CpuidRegisters leaf3{0x11111111, 0x22222222, 0x0000001F, 0x0000ABCD};
    std::vector<std::pair<std::uint32_t, std::uint32_t>> asked;
};
// ReadFake is a plain function with no captures, so it reaches the fixture's fake only through
// this pointer, which is null outside a fixture test.
FakeProcessor* g_fake = nullptr;

// Logs every request before answering, so a leaf set to fail is still recorded. Any leaf other
// than 1 and 3, or one switched to fail, gives nullopt.
std::optional<authcode::CpuidRegisters> ReadFake(std::uint32_t leaf, std::uint32_t subleaf) {
    g_fake->asked.emplace_back(leaf, subleaf);
    if (leaf == 1 && !g_fake->failLeaf1) return g_fake->leaf1;
    if (leaf == 3 && !g_fake->failLeaf3) return g_fake->leaf3;
    return std::nullopt;
}

class ProcessorSerialTextFake : public ::testing::Test {
protected:
    void SetUp() override { g_fake = &fake; }
    void TearDown() override { g_fake = nullptr; }
    FakeProcessor fake;
};

TEST_F(ProcessorSerialTextFake, TakesLeaf1EdxEaxThenLeaf3EdxEcxWithoutAskingLeaf0) {
    EXPECT_EQ(ProcessorSerialText(ReadFake), "BFEBFBFF-000906EA-0000ABCD-0000001F");
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> expected{{1, 0}, {3, 0}};
    EXPECT_EQ(fake.asked, expected);
}

// One failing leaf must yield the empty text rather than a text built from the other leaf alone.
TEST_F(ProcessorSerialTextFake, EitherLeafFailingGivesTheEmptyTextNeverPartOfIt) {
    fake.failLeaf1 = true;
    EXPECT_EQ(ProcessorSerialText(ReadFake), "");
    fake.failLeaf1 = false;
    fake.failLeaf3 = true;
    EXPECT_EQ(ProcessorSerialText(ReadFake), "");
}

// Runs on the real processor, so it needs an x86 machine that answers; the size assert stops the
// test before the byte checks index into an empty text.
TEST(ProcessorSerialTextMachine, IsThirtyFiveUpperCaseHexBytesAndStable) {
    const Text first = ProcessorSerialText(platform::ProcessorIdRegisters);
    ASSERT_EQ(first.size(), 35u) << "this x86 machine must answer the identification instruction";
    for (std::size_t i = 0; i < first.size(); ++i) {
        // Hyphens sit at 8, 17 and 26, because each group of eight digits is followed by one
        // separator.
        if (i == 8 || i == 17 || i == 26) {
            EXPECT_EQ(first[i], '-');
        } else {
            EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(first[i])) ||
                        (first[i] >= 'A' && first[i] <= 'F'))
                << "byte " << i << " of " << first;
        }
    }
    // A hundred further reads must equal the first, so nothing that goes into the text may vary
    // between reads.
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(ProcessorSerialText(platform::ProcessorIdRegisters), first);
}

}  // namespace
}  // namespace authcode
