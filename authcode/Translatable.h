// Marks English text for translation where it is defined; whoever shows it translates it there
// (and a JSON report keeps the English). The core itself shows nothing.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace authcode {

constexpr const char* TrLater(const char* english) { return english; }

// The pattern with each "%s" replaced by the next value, and each "%1$s" ... "%9$s" by the value
// of that number (a language may need them in another order); nothing else of the pattern is
// read, so a translation can neither ask for more values than there are nor for another kind.
std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> values);

}  // namespace authcode
