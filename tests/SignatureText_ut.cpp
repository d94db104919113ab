#include "cli/SignatureText.h"

#include <gtest/gtest.h>

namespace cli {
namespace {

// The fields in the vendors' order, family and model combined from their extended parts.
TEST(SignatureTextTest, NamesEachFieldWithItsValue) {
    const struct {
        std::uint32_t eax;
        std::vector<std::string> fields;
    } cases[] = {
        {0x000906EA,
         {"family 6 (0x6)", "model 158 (0x9E)", "stepping 10", "type 0 (original OEM processor)"}},
        {0x00A20F10,
         {"family 25 (0x19)", "model 33 (0x21)", "stepping 0", "type 0 (original OEM processor)"}},
        {0x00001632,
         {"family 6 (0x6)", "model 3 (0x3)", "stepping 2", "type 1 (OverDrive processor)"}},
        {0x00003000, {"family 0 (0x0)", "model 0 (0x0)", "stepping 0", "type 3 (reserved)"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SignatureFieldTexts(c.eax), c.fields) << std::hex << c.eax;
}

}  // namespace
}  // namespace cli
