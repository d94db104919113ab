// The processor signature (leaf 1 EAX) as people read it, in the messages' language.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cli {

// Its fields in the order the processor vendors list them: "family 6 (0x6)", "model 158
// (0x9E)", "stepping 10", "type 0 (original OEM processor)".
std::vector<std::string> SignatureFieldTexts(std::uint32_t eax);

}  // namespace cli
