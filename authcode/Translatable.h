// Marks English text for translation where it is defined; whoever shows it translates it there
// (and a JSON report keeps the English). The core itself shows nothing.
#pragma once

namespace authcode {

constexpr const char* TrLater(const char* english) { return english; }

}  // namespace authcode
